/*
 * Derives the program's folders from where its executable sits. layoutOf decides between an
 * installed and a portable layout, and programFolder and configFolder ask it again on each call,
 * so no result is cached.
 */
#include "AppPaths.h"

#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

namespace {

    // The share folder of an installed program, relative to its executable's folder.
    constexpr const char* kInstalledData = "../share/scriblog";

} // namespace

Layout layoutOf(const QString& executableFolder)
{
    const QDir executable(executableFolder);
    if (executable.dirName() == QStringLiteral("bin")) {
        // For "/usr/bin" this tries "/usr/bin/../share/scriblog", returned below as
        // "/usr/share/scriblog". A "bin" folder without that share folder counts as not installed.
        const QFileInfo share(executable.filePath(QString::fromLatin1(kInstalledData)));
        if (share.isDir())
            return { share.canonicalFilePath(), true };
    }
    return { executableFolder, false };
}

QString programFolder() { return layoutOf(QCoreApplication::applicationDirPath()).programFolder; }

QString configFolder()
{
    const Layout layout = layoutOf(QCoreApplication::applicationDirPath());
    const QFileInfo info(layout.programFolder);
    // The installed flag is tested apart from writability, since root could write to the share
    // folder too.
    if (!layout.installed && info.isDir() && info.isWritable())
        return layout.programFolder;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(user);
    return user;
}

QStringList templateFolders(const QString& configFolder, const QString& programFolder)
{
    const QString name = QStringLiteral("Cabrillo");
    const QString own = QDir(configFolder).filePath(name);
    const QString shipped = QDir(programFolder).filePath(name);
    // QDir compares the folders rather than their spelling, so a trailing slash does not list the
    // same templates twice.
    if (configFolder.isEmpty() || QDir(configFolder) == QDir(programFolder))
        return { shipped };
    return { own, shipped };
}

QString documentsFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(path).isDir() ? path : QString();
}

QString versionText() { return QStringLiteral(SCRIBLOG_VERSION_TEXT); }

} // namespace AppPaths
