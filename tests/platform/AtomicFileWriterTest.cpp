/*
 * Writes real files in temporary folders and reads them back to show that a target is either
 * replaced whole or left as it was. A typical test puts down old bytes, attempts a write that
 * succeeds or fails, then compares the content and, through entries, the folder listing, which
 * betrays a forgotten temporary file. Failures come from the system itself: permissions, a small
 * mounted file system and a process limit. The last test checks only how an AppError is turned
 * into text.
 */
#include "AtomicFileWriter.h"
#include "AppError.h"
#include "SmallFileSystem.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Hidden files are listed too, so a leftover temporary file shows up even if its name starts with
// a dot. Subfolders are not listed.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(AtomicFileWriter, ReplacesTheFileOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    AtomicFileWriter::writeFile(path, "old\r\n");
    {
        AtomicFileWriter writer(path);
        writer.write("new");
        EXPECT_EQ(TestFiles::readBytes(path, "<missing>"), QByteArray("old\r\n"));
        // No commit: the writer goes away and takes its temporary file with it.
    }
    EXPECT_EQ(TestFiles::readBytes(path, "<missing>"), QByteArray("old\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("log.csv") });

    AtomicFileWriter writer(path);
    writer.write("new ");
    writer.write(QByteArray(300000, 'x')); // larger than the buffer
    writer.write("end");
    writer.commit();
    const QByteArray written = TestFiles::readBytes(path, "<missing>");
    // "new " gives 4 bytes and "end" 3, so 300007 are expected. The next check looks at the two
    // seams, where the small writes meet the large one and could be swapped or lost.
    EXPECT_EQ(written.size(), 4 + 300000 + 3);
    EXPECT_TRUE(written.startsWith("new x") && written.endsWith("xend"));
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("log.csv") });
}

TEST(AtomicFileWriter, CreatesMissingFoldersAndRefusesFoldersAndReadOnlyFiles)
{
    QTemporaryDir dir;
    // Neither a nor a/b exists yet, so two levels have to be made. The folder a then serves below
    // as a target that is no file.
    const QString nested = dir.filePath(QStringLiteral("a/b/log.csv"));
    AtomicFileWriter::writeFile(nested, "x");
    EXPECT_EQ(TestFiles::readBytes(nested, "<missing>"), QByteArray("x"));

    EXPECT_THROW(AtomicFileWriter::writeFile(dir.filePath(QStringLiteral("a")), "x"), AppError);

    const QString readOnly = dir.filePath(QStringLiteral("ro.csv"));
    AtomicFileWriter::writeFile(readOnly, "keep");
    // On POSIX a rename needs rights on the folder, not on the file it replaces, so the rename
    // alone would not refuse this target.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    try {
        AtomicFileWriter::writeFile(readOnly, "lost");
        FAIL() << "a read-only file was replaced";
    } catch (const AppError& e) {
        EXPECT_EQ(e.file(), readOnly);
        EXPECT_TRUE(e.reason().contains(QStringLiteral("read-only"))) << e.reason().toStdString();
    }
    EXPECT_EQ(TestFiles::readBytes(readOnly, "<missing>"), QByteArray("keep"));
}

TEST(AtomicFileWriter, AFullDiskIsReportedWithItsReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    SmallFileSystem fs(mountPoint);
    if (!fs.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = mountPoint + QStringLiteral("/log.csv");
    // These 16 bytes must fit on the small file system and the 64 KiB below must not, or the test
    // proves nothing.
    AtomicFileWriter::writeFile(path, "twelve records\r\n");
    try {
        AtomicFileWriter::writeFile(path, QByteArray(64 * 1024, 'q'));
        FAIL() << "a write onto a full disk reported success";
    } catch (const AppError& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("No space left on device"));
        EXPECT_EQ(formatAppError(e), QStringLiteral("log.csv: No space left on device"));
    }
    EXPECT_EQ(TestFiles::readBytes(path, "<missing>"), QByteArray("twelve records\r\n"));
    EXPECT_EQ(entries(mountPoint), QStringList { QStringLiteral("log.csv") });
}

TEST(AtomicFileWriter, AWriteBeyondTheFileSizeLimitFails)
{
    // The same failure path without a special file system: the process may not write more
    // than a few kilobytes to any file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    AtomicFileWriter::writeFile(path, "old");
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with an error
    // instead, so this has to come before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // A flag is used because FAIL() would return at once and leave the limit and the signal
    // setting in force for later tests.
    bool threw = false;
    try {
        AtomicFileWriter::writeFile(path, QByteArray(20000, 'q'));
    } catch (const AppError& e) {
        threw = true;
        EXPECT_FALSE(e.reason().isEmpty());
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(TestFiles::readBytes(path, "<missing>"), QByteArray("old"));
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("log.csv") });
}

TEST(AtomicFileWriter, ALongFileWhoseWritingTheDiskStartedEarlyKeepsEveryByte)
{
    // Past every few megabytes the disk is asked to start on what was written; the file must
    // still come out whole, in chunks both smaller and larger than the writer's buffer.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.adi"));
    QByteArray expected;
    {
        AtomicFileWriter writer(path);
        // Chunks grow from 150001 to 1050007 bytes in cycles of seven, each with the next letter,
        // so lost or swapped parts change the content. The loop ends after 35 chunks, at 21000140
        // bytes, the first sum past 20 MiB (20971520).
        for (int i = 0; expected.size() < 20 * 1024 * 1024; ++i) {
            const QByteArray chunk((i % 7 + 1) * 150001, static_cast<char>('a' + i % 26));
            writer.write(chunk);
            expected += chunk;
        }
        writer.commit();
    }
    const QByteArray written = TestFiles::readBytes(path, "<missing>");
    EXPECT_EQ(written.size(), expected.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both arrays.
    EXPECT_TRUE(written == expected);
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("log.adi") });
}

// The files in this folder that this process holds open and that have lost their last name.
// Only the folder's: a process may inherit a descriptor of a deleted file from whatever
// started it.
QStringList heldDeletedFiles(const QString& folder)
{
    QStringList held;
    // QDir::System is needed here: without it entryList leaves out links whose target no longer
    // exists, which are the ones looked for.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd :
        fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // Linux adds " (deleted)" to the link target of an unlinked file. The slash after the
        // folder keeps out a neighbour whose name merely starts the same way.
        if (target.startsWith(folder + u'/') && target.endsWith(QStringLiteral(" (deleted)")))
            held << target;
    }
    return held;
}

TEST(AtomicFileWriter, ALargeReplacedFileIsFreedAfterTheRenameAndNothingIsLeft)
{
    // The old file's blocks are freed off the caller's thread: the file must still end up
    // replaced, with no other name in the folder, and no longer held once that is done.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.adi"));
    AtomicFileWriter::writeFile(path, QByteArray(20 * 1024 * 1024, 'o'));
    AtomicFileWriter::writeFile(path, "new");
    EXPECT_EQ(TestFiles::readBytes(path, "<missing>"), QByteArray("new"));
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("log.adi") });
    QStringList held = heldDeletedFiles(dir.path());
    // Waits at most 500 times 10 ms, about five seconds, and stops as soon as nothing is held.
    for (int waited = 0; !held.isEmpty() && waited < 500; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        held = heldDeletedFiles(dir.path());
    }
    EXPECT_TRUE(held.isEmpty()) << held.join(u',').toStdString();
}

TEST(AtomicFileWriter, ATargetThatIsAPipeIsReplacedWithoutWaitingForAWriter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.adi"));
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a plain
    // open of the old target would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    AtomicFileWriter::writeFile(path, "new");
    EXPECT_EQ(TestFiles::readBytes(path, "<missing>"), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST(AppError, NamesTheFileWithoutItsFolderAndTheLine)
{
    EXPECT_EQ(formatAppError(AppError(
                  QStringLiteral("Date expected"), QStringLiteral("/home/op/contest.csv"), 3)),
        QStringLiteral("contest.csv, line 3: Date expected"));
    EXPECT_EQ(formatAppError(AppError(QStringLiteral("Denied"), QStringLiteral("/a/b.edi"))),
        QStringLiteral("b.edi: Denied"));
    EXPECT_EQ(
        formatAppError(AppError(QStringLiteral("Not a number"))), QStringLiteral("Not a number"));
}
