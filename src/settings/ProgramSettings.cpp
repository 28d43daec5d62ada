#include "ProgramSettings.h"

#include "CodePage.h"
#include "IniFile.h"

ProgramSettings ProgramSettings::defaults()
{
    ProgramSettings settings;
    settings.codePage = QString::fromLatin1(CodePage::kDefaultName);
    // No public service is known to answer the map query: by default the program draws its own
    // map page.
    settings.mapUrl = QString();
    // No maker's page is known yet: the about item then names the program and its version.
    settings.aboutUrl = QString();
    settings.adifFormatUrl = QStringLiteral("https://www.adif.org/");
    settings.cabrilloFormatUrl = QStringLiteral("https://wwrof.org/cabrillo/");
    settings.ediFormatUrl = QStringLiteral("https://www.iaru-r1.org/");
    return settings;
}

ProgramSettings ProgramSettings::read(const IniFile& ini)
{
    const QString section = QString::fromLatin1(kSection);
    const ProgramSettings fallback = defaults();
    // An empty value counts as missing: an address or code page cannot be empty.
    auto value = [&](const char* key, const QString& defaultValue) {
        const QString text = ini.readString(section, QString::fromLatin1(key)).trimmed();
        return text.isEmpty() ? defaultValue : text;
    };
    ProgramSettings settings;
    settings.codePage = value("CodePage", fallback.codePage);
    settings.mapUrl = value("MapUrl", fallback.mapUrl);
    settings.aboutUrl = value("AboutUrl", fallback.aboutUrl);
    settings.adifFormatUrl = value("AdifFormatUrl", fallback.adifFormatUrl);
    settings.cabrilloFormatUrl = value("CabrilloFormatUrl", fallback.cabrilloFormatUrl);
    settings.ediFormatUrl = value("EdiFormatUrl", fallback.ediFormatUrl);
    settings.language = value("Language", fallback.language);
    return settings;
}
