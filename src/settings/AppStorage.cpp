#include "AppStorage.h"

#include "AppPaths.h"
#include "CodePage.h"

#include <QDir>

std::unique_ptr<IniFile> AppStorage::open(const QString& configFolder, const QString& seedFolder)
{
    const QString fileName = QString::fromLatin1(kFileName);
    const QString path = QDir(configFolder).filePath(fileName);
    QString seed;
    if (!seedFolder.isEmpty() && QDir(seedFolder) != QDir(configFolder))
        seed = QDir(seedFolder).filePath(fileName);
    auto ini = std::make_unique<IniFile>(path, seed);
    const QString before = CodePage::system().name();
    CodePage::setSystem(ProgramSettings::read(*ini).codePage);
    if (CodePage::system().name().compare(before, Qt::CaseInsensitive) != 0)
        ini->reload();
    return ini;
}

std::unique_ptr<IniFile> AppStorage::open()
{
    return open(AppPaths::configFolder(), AppPaths::programFolder());
}
