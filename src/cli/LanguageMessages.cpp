#include "LanguageMessages.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The file name the window would take: a chosen language only when it is a plain name and its
// file exists in one of the two folders.
QString languageFileName(
    const QString& programFolder, const QString& configFolder, const QString& chosen)
{
    static const QRegularExpression itemName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (itemName.match(chosen).hasMatch()) {
        const QString file = chosen + QStringLiteral(".lng");
        if (QFileInfo::exists(QDir(programFolder).filePath(file))
            || QFileInfo::exists(QDir(configFolder).filePath(file)))
            return file;
    }
    return QStringLiteral("Scriblog.lng");
}

} // namespace

LanguageMessages::LanguageMessages(
    const QString& programFolder, const QString& configFolder, const QString& chosenLanguage)
{
    const QString file = languageFileName(programFolder, configFolder, chosenLanguage);
    m_file = std::make_unique<IniFile>(QDir(configFolder).filePath(file),
        QDir(programFolder).filePath(file), IniFile::Dialect::Language);
}

LanguageMessages::~LanguageMessages() = default;

QString LanguageMessages::message(const QString& name) const
{
    return m_file->readString(QStringLiteral("MainWindow"), name, name);
}
