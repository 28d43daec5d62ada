/*
 * Looks message texts up in one language file, chosen at construction.
 */
#include "LanguageMessages.h"

#include "IniFile.h"
#include "LanguageFileName.h"

#include <QDir>
#include <QFileInfo>

LanguageMessages::LanguageMessages(
    const QString& programFolder, const QString& configFolder, const QString& chosenLanguage)
{
    // Only the file name of the chosen path is kept, because the same name is then looked for in
    // both folders.
    const QString file
        = QFileInfo(LanguageFileName::chosen(programFolder, configFolder, chosenLanguage))
              .fileName();
    m_file = std::make_unique<IniFile>(QDir(configFolder).filePath(file),
        QDir(programFolder).filePath(file), IniFile::Dialect::Language);
}

LanguageMessages::~LanguageMessages() = default;

QString LanguageMessages::message(const QString& name) const
{
    return m_file->readString(QStringLiteral("MainWindow"), name, name);
}
