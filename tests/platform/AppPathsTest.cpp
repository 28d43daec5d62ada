/*
 * Builds small folder trees under a temporary root and checks where AppPaths finds the program's
 * files and in which order it lists the template folders. The layout table drives a parameterised
 * test: it creates the entries of a case on disk, passes the executable's folder to layoutOf, then
 * compares the installed flag and the folder that comes back. A separate test gives
 * templateFolders the user's folder and the shipped one and checks the list when they differ,
 * coincide or one is empty.
 */
#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A folder tree (entries ending in "/" are folders, others empty files), the executable's
// folder in it, and where the program's files are expected.
struct LayoutCase
{
    const char* name;
    std::vector<const char*> entries;
    const char* executableFolder;
    const char* programFolder;
    bool installed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase; failures then show the case name instead of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class AppPathsLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(AppPathsLayout, FindsTheProgramsFilesFromTheExecutablesFolder)
{
    const LayoutCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    for (const char* entry : c.entries) {
        const QString path = dir.filePath(QString::fromLatin1(entry));
        if (path.endsWith(u'/')) {
            ASSERT_TRUE(QDir().mkpath(path)) << entry;
        } else {
            // QFile::open does not create folders, so the parent of a file entry is made first.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << entry;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << entry;
        }
    }
    const QString executable = dir.filePath(QString::fromLatin1(c.executableFolder));
    const AppPaths::Layout layout = AppPaths::layoutOf(executable);
    EXPECT_EQ(layout.installed, c.installed);
    // The temporary root may be reached through a symbolic link, so both sides are compared in
    // canonical form. canonicalPath gives an empty string for a folder that does not exist, so a
    // made-up programFolder fails here too.
    const QString expected
        = QDir::cleanPath(QDir(dir.canonicalPath()).filePath(QString::fromLatin1(c.programFolder)));
    EXPECT_EQ(QDir(layout.programFolder).canonicalPath().toStdString(), expected.toStdString());
}

// A layout counts as installed when the executable's folder is called "bin" and share/scriblog
// beside it is a folder. The last four rows each break one part of that and expect the
// executable's own folder back.
const LayoutCase kLayoutCases[] = {
    { "InstalledUnderUsr", { "usr/bin/", "usr/share/scriblog/Cabrillo/" }, "usr/bin",
        "usr/share/scriblog", true },
    { "InstalledUnderAnyPrefix", { "opt/x/bin/", "opt/x/share/scriblog/" }, "opt/x/bin",
        "opt/x/share/scriblog", true },
    { "BuildFolderBin", { "build/bin/Cabrillo/" }, "build/bin", "build/bin", false },
    { "ShareFolderOfAnotherProgram", { "usr/bin/", "usr/share/other/" }, "usr/bin", "usr/bin",
        false },
    { "ShareEntryThatIsAFile", { "usr/bin/", "usr/share/scriblog" }, "usr/bin", "usr/bin", false },
    { "UnpackedFolderNotNamedBin", { "scriblog/", "share/scriblog/" }, "scriblog", "scriblog",
        false },
};

INSTANTIATE_TEST_SUITE_P(Folders,
    AppPathsLayout,
    testing::ValuesIn(kLayoutCases),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(AppPathsTemplateFolders, TheUsersOwnFolderComesBeforeTheShippedOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("share/scriblog")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("home/.config/Scriblog")));
    const QString shipped = dir.filePath(QStringLiteral("share/scriblog"));
    const QString own = dir.filePath(QStringLiteral("home/.config/Scriblog"));

    EXPECT_EQ(AppPaths::templateFolders(own, shipped),
        (QStringList { own + QStringLiteral("/Cabrillo"), shipped + QStringLiteral("/Cabrillo") }));
    // A program whose settings sit beside it lists one folder, however the path is written.
    EXPECT_EQ(AppPaths::templateFolders(shipped, shipped),
        QStringList { shipped + QStringLiteral("/Cabrillo") });
    // "share/scriblog/../scriblog/" leads back to share/scriblog, so it must count as a duplicate
    // despite the detour and the trailing slash.
    EXPECT_EQ(AppPaths::templateFolders(shipped + QStringLiteral("/../scriblog/"), shipped),
        QStringList { shipped + QStringLiteral("/Cabrillo") });
    // An empty user folder adds no entry; joined blindly it would give "/Cabrillo" at the root of
    // the disk.
    EXPECT_EQ(AppPaths::templateFolders(QString(), shipped),
        QStringList { shipped + QStringLiteral("/Cabrillo") });
}

} // namespace
