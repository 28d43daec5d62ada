/*
 * Opens the settings file and makes the code page it names the program-wide one. Both forms of
 * open end in openFile, which reads the file, checks the setting through codePageProblem, sets the
 * page and reads the file again if the page changed.
 */
#include "AppStorage.h"

#include "AppPaths.h"
#include "CodePage.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A value quoted in a message is cut, as a damaged file may hold a value of any length.
constexpr qsizetype kQuotedLength = 40;

} // namespace

std::unique_ptr<IniFile> AppStorage::open(const QString& configFolder, const QString& seedFolder)
{
    const QString fileName = QString::fromLatin1(kFileName);
    const QString path = QDir(configFolder).filePath(fileName);
    QString seed;
    // A seed folder equal to the configuration folder is ignored, as the file would be its own
    // seed.
    if (!seedFolder.isEmpty() && QDir(seedFolder) != QDir(configFolder))
        seed = QDir(seedFolder).filePath(fileName);
    return openFile(path, seed);
}

std::unique_ptr<IniFile> AppStorage::openFile(const QString& path, const QString& seedPath)
{
    auto ini = std::make_unique<IniFile>(path, seedPath);
    const QString before = CodePage::system().name();
    // The page is known only once the file has been read, so the first reading uses the page in
    // force before.
    CodePage::setSystem(codePageProblem(*ini).isEmpty()
            ? ProgramSettings::read(*ini).codePage
            : QString::fromLatin1(CodePage::kDefaultName));
    if (CodePage::system().name().compare(before, Qt::CaseInsensitive) != 0)
        ini->reload();
    return ini;
}

std::unique_ptr<IniFile> AppStorage::open()
{
    return open(AppPaths::configFolder(), AppPaths::programFolder());
}

QString AppStorage::codePageProblem(const IniFile& ini)
{
    const QString name = ProgramSettings::read(ini).codePage;
    const CodePage page(name);
    if (page.isValid() && page.isSingleByte())
        return QString();
    const QString quoted
        = name.size() > kQuotedLength ? name.left(kQuotedLength) + QStringLiteral("...") : name;
    const QString why = page.isValid() ? QStringLiteral("is not a single-byte code page")
                                       : QStringLiteral("is not a code page the program knows");
    // All five texts go in with one arg() call, so a "%1" inside the quoted value is not taken for
    // a placeholder.
    return QStringLiteral("The setting CodePage=%1 in the section [%2] of %3 %4; the program "
                          "goes on with %5.")
        .arg(quoted, QString::fromLatin1(ProgramSettings::kSection),
            QFileInfo(ini.path()).fileName(), why, QString::fromLatin1(CodePage::kDefaultName));
}
