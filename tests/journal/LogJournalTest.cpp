/*
 * Plays out the life of a recovery journal with real files in a temporary folder: a LogJournal
 * tied to a document writes down its posts, edits, deletes and imports. A killed program is acted
 * out by waiting until the journal is durable and destroying it while the document is still
 * modified, which leaves its file without an owner. JournalRecovery then finds that file, and the
 * reader rebuilds the records from the named log file plus the journal's entries. The rest checks
 * what must not be offered: journals that are saved, discarded, still owned, set aside or empty.
 */
#include "LogJournal.h"

#include "AppError.h"
#include "JournalRecovery.h"
#include "JournalTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace JournalTest;

class LogJournalTest : public ::testing::Test
{
protected:
    QString folder() const { return dir.filePath(QStringLiteral("journal")); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // The journal ends as a killed program leaves it: written, synced, its lock gone.
    void leaveBehind()
    {
        ASSERT_TRUE(journal->waitDurable(5000));
        // A journal destroyed over an unmodified log removes its file, so without a change here
        // there would be nothing to recover. A failed ASSERT leaves only this helper, not the test
        // that called it.
        ASSERT_TRUE(document.isModified());
        journal.reset();
    }

    // What the next start finds and brings back into a new document.
    JournalReader::Result recover()
    {
        JournalRecovery recovery(folder());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(recovery.findOrphan());
        return recovery.read(document, messages);
    }

    // Gives bare file names, so a caller that wants to read one joins it with folder() again.
    QStringList journalFiles(const QString& pattern = QStringLiteral("*")) const
    {
        return QDir(folder()).entryList({ pattern }, QDir::Files);
    }

    QTemporaryDir dir;
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs = dayMonthYear();
    NameMessages messages;
    LogDocument document { codePage, rs };
    // Declared last, so it is destroyed first: before the document it follows and before dir
    // deletes the folder its file is in.
    std::unique_ptr<LogJournal> journal = std::make_unique<LogJournal>(document, folder());
};

TEST_F(LogJournalTest, PostsEditsAndDeletesOfANewLogComeBackExactly)
{
    WorkingTable& t = document.table();
    for (const char* call : { "UA3AAA", "DL1ABC", "OK1XYZ", "SP9QQQ" })
        ASSERT_TRUE(post(t, QString::fromLatin1(call), QStringLiteral("Москва")));
    // An edit, an insert in the middle and deletes of one and of several records.
    ASSERT_TRUE(t.moveTo(1));
    t.setText(Field::Call, QStringLiteral("DL2XX"));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.moveTo(2));
    // The new record takes row 2 and pushes OK1XYZ down to row 3, which gives UA3AAA, DL2XX,
    // G4NEW, OK1XYZ, SP9QQQ.
    ASSERT_TRUE(t.insert());
    t.setText(Field::Call, QStringLiteral("G4NEW"));
    t.setText(Field::Band, QStringLiteral("432"));
    t.setText(Field::Mode, QStringLiteral("SSB"));
    t.setText(Field::Time, QStringLiteral("13:05"));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.moveTo(0));
    ASSERT_TRUE(t.deleteCurrent());
    // Both row numbers count in the table as it is before the call: with UA3AAA gone, 0 is DL2XX
    // and 3 is SP9QQQ.
    t.deleteRows({ 0, 3 });
    ASSERT_EQ(calls(t), QStringList({ "G4NEW", "OK1XYZ" }));
    // Copied before the kill, since the recovery is handed the same document to read with.
    const std::vector<QsoRecord> expected = records(t);
    leaveBehind();

    const JournalReader::Result result = recover();
    EXPECT_TRUE(result.hasChanges);
    EXPECT_EQ(result.tornBytes, 0);
    // The log was never saved, so the journal has no file to name and must hold every record
    // itself.
    EXPECT_TRUE(result.fileName.isEmpty());
    EXPECT_EQ(calls(result.records), calls(expected));
    EXPECT_TRUE(result.records == expected);
}

TEST_F(LogJournalTest, AnOpenedLogComesBackAsItsFilePlusTheChangesWithItsName)
{
    ASSERT_TRUE(post(document.table(), QStringLiteral("UA3AAA")));
    ASSERT_TRUE(post(document.table(), QStringLiteral("DL1ABC")));
    const QString file = path(QStringLiteral("contest.csv"));
    ASSERT_TRUE(document.save(file));
    ASSERT_TRUE(journal->waitDurable(5000));
    EXPECT_EQ(QFileInfo(journal->path()).size(), 0) << "a save empties the journal";

    LogDocument reopened(codePage, rs);
    // Tied to the document before the open, so that the journal sees the open and can name the
    // file as its base.
    LogJournal second(reopened, folder());
    reopened.open(file, messages);
    ASSERT_TRUE(post(reopened.table(), QStringLiteral("OK1XYZ")));
    ASSERT_TRUE(reopened.table().moveTo(0));
    ASSERT_TRUE(reopened.table().deleteCurrent());
    ASSERT_TRUE(second.waitDurable(5000));
    const QByteArray journalBytes = readBytes(second.path());
    // The file is named, not copied: the journal stays small however long the log is.
    EXPECT_LT(journalBytes.size(), 300);
    ASSERT_TRUE(writeBytes(path(QStringLiteral("copy.journal")), journalBytes));

    // The reader does not open the log itself: it hands the base to the callback and applies the
    // entries to the records it gets back. Here the file's UA3AAA and DL1ABC, plus the post of
    // OK1XYZ and the delete of row 0, make DL1ABC and OK1XYZ.
    JournalReader::Result result = JournalReader::read(
        journalBytes,
        [&](const JournalCodec::BaseInfo& base) {
            EXPECT_EQ(base.fileName, file);
            // The count is that of the file as opened, before the post and the delete.
            EXPECT_EQ(base.records, 2);
            LogDocument copy(codePage, rs);
            copy.open(base.fileName, messages);
            return copy.table().takeRecords();
        },
        QStringLiteral("copy"));
    EXPECT_EQ(result.fileName, file);
    EXPECT_EQ(calls(result.records), QStringList({ "DL1ABC", "OK1XYZ" }));

    LogDocument restored(codePage, rs);
    // The result is moved away here, so its fields are checked above.
    JournalRecovery::restore(restored, std::move(result));
    EXPECT_EQ(calls(restored.table()), QStringList({ "DL1ABC", "OK1XYZ" }));
    EXPECT_EQ(restored.sCurrentFileName(), file);
    EXPECT_TRUE(restored.isModified());
    EXPECT_TRUE(restored.table().isRequired(Field::Date)) << "as after an open";
}

TEST_F(LogJournalTest, ALogFileChangedSinceTheJournalBeganIsReportedNotMixedIn)
{
    ASSERT_TRUE(post(document.table(), QStringLiteral("UA3AAA")));
    const QString file = path(QStringLiteral("contest.csv"));
    ASSERT_TRUE(document.save(file));
    // Posted after the save, so the journal has an entry to apply on a base of one record.
    ASSERT_TRUE(post(document.table(), QStringLiteral("DL1ABC")));
    leaveBehind();

    // Another program saves the file with a record more.
    LogDocument other(codePage, rs);
    other.open(file, messages);
    ASSERT_TRUE(post(other.table(), QStringLiteral("OTHER")));
    // The file now holds two records where the journal began with one. Applying row numbers to it
    // could change the wrong QSO, so the read has to throw.
    ASSERT_TRUE(other.save(file));

    JournalRecovery recovery(folder());
    ASSERT_TRUE(recovery.findOrphan());
    try {
        recovery.read(document, messages);
        FAIL() << "the journal was read over another file";
    } catch (const AppError& e) {
        // The error names the log file, the one the user knows, and not the journal.
        EXPECT_EQ(e.file(), file);
        EXPECT_TRUE(e.reason().contains(QStringLiteral("changed"))) << e.reason().toStdString();
    }
}

TEST_F(LogJournalTest, ASaveOrACleanEndLeavesNothingToOffer)
{
    ASSERT_TRUE(post(document.table(), QStringLiteral("UA3AAA")));
    ASSERT_TRUE(document.save(path(QStringLiteral("a.csv"))));
    journal.reset();
    EXPECT_TRUE(journalFiles().isEmpty()) << "a journal of a saved log is removed at the end";

    journal = std::make_unique<LogJournal>(document, folder());
    ASSERT_TRUE(post(document.table(), QStringLiteral("DL1ABC")));
    // The save question was answered No: the changes go with the program.
    journal->discard();
    // The document is still modified, so without the discard this would leave the file behind, as
    // leaveBehind() relies on.
    journal.reset();
    EXPECT_TRUE(journalFiles().isEmpty());
    EXPECT_FALSE(JournalRecovery(folder()).findOrphan());
}

TEST_F(LogJournalTest, AJournalOfARunningProgramIsNeverOffered)
{
    ASSERT_TRUE(post(document.table(), QStringLiteral("UA3AAA")));
    ASSERT_TRUE(journal->waitDurable(5000));

    // A second program, with a log of its own, in the same folder.
    LogDocument second(codePage, rs);
    LogJournal secondJournal(second, folder());
    ASSERT_TRUE(post(second.table(), QStringLiteral("SECOND")));
    ASSERT_TRUE(secondJournal.waitDurable(5000));
    EXPECT_NE(secondJournal.path(), journal->path());

    JournalRecovery recovery(folder());
    // Ownership counts per journal and not per process: both journals live in this one test and
    // neither may be taken.
    EXPECT_FALSE(recovery.findOrphan()) << "both owners are running";

    journal.reset(); // the first program is killed
    // The same object can search again: an earlier search without a find does not use it up.
    ASSERT_TRUE(recovery.findOrphan());
    EXPECT_NE(recovery.path(), secondJournal.path());
    EXPECT_EQ(calls(recovery.read(document, messages).records), QStringList({ "UA3AAA" }));
    // While one start holds it, another start does not take it too.
    EXPECT_FALSE(JournalRecovery(folder()).findOrphan());
}

TEST_F(LogJournalTest, AJournalSetAsideIsKeptUntilTheNextCleanExit)
{
    ASSERT_TRUE(post(document.table(), QStringLiteral("UA3AAA")));
    leaveBehind();
    {
        // The inner block ends this recovery before the next search. Otherwise the journal could
        // be passed over just because it is still held, and not because it was set aside.
        JournalRecovery recovery(folder());
        ASSERT_TRUE(recovery.findOrphan());
        recovery.setAside();
    }
    EXPECT_FALSE(JournalRecovery(folder()).findOrphan()) << "offered once";
    // Setting aside keeps the file under another ending, so the changes can still be got at by
    // hand.
    ASSERT_EQ(journalFiles(QStringLiteral("*.aside")).size(), 1);
    JournalRecovery::removeSetAside(folder());
    EXPECT_TRUE(journalFiles().isEmpty());
}

TEST_F(LogJournalTest, ARecoveredLogIsJournalledAgainAtOnce)
{
    ASSERT_TRUE(post(document.table(), QStringLiteral("UA3AAA")));
    ASSERT_TRUE(post(document.table(), QStringLiteral("DL1ABC")));
    leaveBehind();

    LogDocument next(codePage, rs);
    JournalRecovery recovery(folder());
    ASSERT_TRUE(recovery.findOrphan());
    // Made before the restore, so that the restored records reach the new journal as a change of
    // its document.
    auto nextJournal = std::make_unique<LogJournal>(next, folder());
    JournalRecovery::restore(next, recovery.read(next, messages));
    nextJournal->settle();
    // The old journal goes only after the new one has taken over the log. Removed earlier, a kill
    // in between would leave no journal that holds these records.
    recovery.remove();
    ASSERT_TRUE(nextJournal->waitDurable(5000));

    // Killed again before anything else was typed: the log is still there.
    LogDocument third(codePage, rs);
    JournalRecovery again(folder());
    ASSERT_FALSE(again.findOrphan()) << "the new journal is still owned";
    nextJournal.reset();
    ASSERT_TRUE(again.findOrphan());
    // Both records come from the second journal alone, since nothing was posted after the restore.
    EXPECT_EQ(calls(again.read(third, messages).records), QStringList({ "UA3AAA", "DL1ABC" }));
}

TEST_F(LogJournalTest, EmptyOwnerlessJournalsAreClearedAway)
{
    journal.reset(); // a program that never posted
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("journal/scriblog-1-1.journal")), {}));
    // The search itself does the clearing: an empty file without an owner has nothing to bring
    // back, so it is deleted on the way and not reported.
    EXPECT_FALSE(JournalRecovery(folder()).findOrphan());
    EXPECT_TRUE(journalFiles().isEmpty());
}

// Builds a record outside any table, so each field a test compares is set here by hand. The
// Cyrillic county makes the comparison cover text beyond ASCII as well.
QsoRecord importedQso(const QString& call)
{
    QsoRecord r;
    r.setText(Field::Call, call);
    r.setText(Field::Band, QStringLiteral("144"));
    r.setText(Field::Mode, QStringLiteral("CW"));
    r.setText(Field::Time, QStringLiteral("12:00"));
    r.setText(Field::Cnty, QStringLiteral("Тула"));
    r.setDateTime(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    return r;
}

TEST_F(LogJournalTest, RecordsAppendedInOneChangeAreOneEntryThatComesBackWholeOrNotAtAll)
{
    const QString file = path(QStringLiteral("contest.csv"));
    ASSERT_TRUE(post(document.table(), QStringLiteral("UA3AAA")));
    ASSERT_TRUE(document.save(file));
    ASSERT_TRUE(journal->waitDurable(5000));
    std::vector<QsoRecord> batch;
    for (int i = 0; i < 50; ++i)
        batch.push_back(importedQso(QStringLiteral("IMP%1").arg(i)));
    // The batch is passed as a copy, because the original is compared with the recovered records
    // below.
    ASSERT_TRUE(document.appendRecords(batch));
    leaveBehind();

    QStringList files = journalFiles();
    ASSERT_EQ(files.size(), 1);
    const QString journalPath = QDir(folder()).filePath(files.first());
    const QByteArray bytes = readBytes(journalPath);
    // Used for both reads below; it opens the log file anew each time, so the first read cannot
    // affect the second.
    const auto loadFile = [&](const JournalCodec::BaseInfo& base) {
        LogDocument copy(codePage, rs);
        copy.open(base.fileName, messages);
        return copy.table().takeRecords();
    };
    const JournalReader::Result whole = JournalReader::read(bytes, loadFile, journalPath);
    EXPECT_EQ(whole.entries, 2) << "the base and one entry for the fifty records";
    // One record from the saved file and fifty from the entry.
    ASSERT_EQ(whole.records.size(), 51U);
    EXPECT_EQ(whole.records[0].text(Field::Call), QStringLiteral("UA3AAA"));
    EXPECT_TRUE(std::vector<QsoRecord>(whole.records.begin() + 1, whole.records.end()) == batch)
        << "every field of every record appended";

    // A kill in the middle of that entry loses the import, not half of it.
    const JournalReader::Result torn
        = JournalReader::read(bytes.first(bytes.size() - 100), loadFile, journalPath);
    EXPECT_GT(torn.tornBytes, 0);
    EXPECT_EQ(calls(torn.records), QStringList { "UA3AAA" });
}

} // namespace
