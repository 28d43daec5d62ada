/*
 * Drives an IniFile into failing writes and checks three things together: what its write-failed
 * handler is told, what stays in memory and what ends up on disk. With the default dialect used
 * here each writeString outside a batch tries to save at once, so a failure shows right after the
 * call. Failing writes in a row give one report; a success ends the run, and the next failure is
 * reported anew. Values that could not be written stay readable and go out with the next write
 * that succeeds. A read-only file is a separate case: it gives no report.
 */
#include "AppError.h"
#include "IniFile.h"
#include "IniUpdateBatch.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <vector>

namespace {

// Every failure the settings file reports, as "file: reason".
struct Reports
{
    // One entry per call of the handler, so the size is the number of reports.
    std::vector<QString> seen;
    // The handler keeps a pointer to this object, so the object must stay in place for as long as
    // the file may report.
    void attach(IniFile& file)
    {
        file.setWriteFailedHandler(
            [this](const AppError& error) { seen.push_back(formatAppError(error)); });
    }
};

} // namespace

TEST(IniFileWriteFailed, ReportedOncePerRunOfFailuresAndAgainAfterASuccess)
{
    TempFolder folder;
    // A file where the settings folder should be: the folder cannot be made.
    folder.put("config", "not a folder");
    IniFile file(folder.path("config/Scriblog.ini"));
    Reports reports;
    reports.attach(file);

    file.writeString("Options", "leCall_Text", "UA1ABC");
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_TRUE(reports.seen[0].startsWith("Scriblog.ini: ")) << reports.seen[0].toStdString();
    EXPECT_TRUE(reports.seen[0].contains("config")) << reports.seen[0].toStdString();
    EXPECT_TRUE(file.lastWriteFailed());
    // More values while it still fails: no more reports, and each value is kept.
    file.writeString("Options", "leLocator_Text", "KO85AB");
    {
        // The inner block ends the batch before the count is checked, so a report made at its end
        // would be counted too.
        const IniUpdateBatch batch(file);
        file.writeString("MainWindow", "ShowCmd", "1");
        file.writeString("MainWindow", "Flags", "0");
    }
    EXPECT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(file.readString("Options", "leLocator_Text"), "KO85AB");

    // The folder can be made again: the next write succeeds and holds every value kept.
    QFile::remove(folder.path("config"));
    file.writeString("Options", "leName_Text", "IVAN");
    EXPECT_FALSE(file.lastWriteFailed());
    // The one write of leName_Text carries the three values that failed before it, those of the
    // batch included, in the order they were set.
    EXPECT_EQ(folder.take("config/Scriblog.ini"),
        QByteArray("[Options]\r\nleCall_Text=UA1ABC\r\nleLocator_Text=KO85AB\r\n"
                   "leName_Text=IVAN\r\n\r\n[MainWindow]\r\nShowCmd=1\r\nFlags=0\r\n\r\n"));
    EXPECT_EQ(reports.seen.size(), 1u);

    // It fails again: a new report.
    ASSERT_TRUE(QDir(folder.path("config")).removeRecursively());
    folder.put("config", "not a folder");
    file.writeString("Options", "leCity_Text", "OMSK");
    EXPECT_EQ(reports.seen.size(), 2u);
}

TEST(IniFileWriteFailed, AFullDiskNamesItsReasonAndKeepsTheOldFile)
{
    TempFolder folder;
    SmallFileSystem disk(folder.path("small"));
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = folder.path("small/Scriblog.ini");
    IniFile file(path);
    Reports reports;
    reports.attach(file);
    file.writeString("Options", "leCall_Text", "UA1ABC");
    // The first write must succeed: it makes the old file that the full disk must not damage.
    ASSERT_TRUE(reports.seen.empty());

    disk.fill();
    file.writeString("Options", "leLocator_Text", "KO85AB");
    file.writeString("Options", "leName_Text", "IVAN");
    // Two failed writes, one report. The text is the file name without its folder, then the
    // system's reason.
    EXPECT_EQ(reports.seen, std::vector<QString> { "Scriblog.ini: No space left on device" });
    EXPECT_EQ(file.lastWriteError(), "No space left on device");
    EXPECT_EQ(
        folder.take("small/Scriblog.ini"), QByteArray("[Options]\r\nleCall_Text=UA1ABC\r\n\r\n"));
    // Hidden files are listed too, so a temporary file left behind by a failed write would show
    // up. Sorting fixes the order: capital S comes before f.
    QStringList left = QDir(folder.path("small")).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left.join(u' ').toStdString(), "Scriblog.ini filler");

    disk.release();
    file.writeString("Options", "leCity_Text", "OMSK");
    EXPECT_EQ(folder.take("small/Scriblog.ini"),
        QByteArray(
            "[Options]\r\nleCall_Text=UA1ABC\r\nleLocator_Text=KO85AB\r\nleName_Text=IVAN\r\n"
            "leCity_Text=OMSK\r\n\r\n"));
    // The success in between ended the first run, so filling the disk again brings the count from
    // 1 to 2.
    disk.fill();
    file.writeString("Options", "leCountry_Text", "RUSSIA");
    EXPECT_EQ(reports.seen.size(), 2u);
}

TEST(IniFileWriteFailed, AReadOnlyFileStaysSilentAndUntouched)
{
    TempFolder folder;
    folder.put("Scriblog.ini", "[S]\r\nk=old\r\n");
    QFile::setPermissions(folder.path("Scriblog.ini"), QFileDevice::ReadOwner);
    IniFile file(folder.path("Scriblog.ini"));
    Reports reports;
    reports.attach(file);
    file.writeString("S", "k", "new");
    file.writeString("S", "j", "2");
    EXPECT_TRUE(reports.seen.empty());
    // Memory and disk differ from here on: the program sees "new" while the file still holds
    // "old".
    EXPECT_EQ(file.readString("S", "k"), "new");
    QFile::setPermissions(
        folder.path("Scriblog.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(folder.take("Scriblog.ini"), QByteArray("[S]\r\nk=old\r\n"));
}
