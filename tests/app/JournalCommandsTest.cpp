#include "JournalCommands.h"

#include "CaseName.h"
#include "CodePage.h"
#include "JournalReader.h"
#include "JournalTestSupport.h"
#include "LogDocument.h"
#include "LogJournal.h"
#include "ScriptedPrompts.h"
#include "SmallFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The journal of a running program that can no longer be written: the user is told once, the
// log takes every post as before, and a save that empties the journal again ends the trouble.
namespace {

struct JournalFailure
{
    const char* name;
    bool needsMount;
    // Takes the journal's ground away, and gives it back before the save; the small disk is
    // mounted over the journal folder when the case needs it.
    std::function<void(const QString& folder, SmallFileSystem* disk)> breakIt;
    std::function<void(SmallFileSystem* disk)> mend;
    QString reason;
};

const JournalFailure kFailures[] = {
    { "disk full", true, [](const QString&, SmallFileSystem* disk) { disk->fill(); },
        [](SmallFileSystem* disk) { disk->release(); }, QStringLiteral("No space left on device") },
    { "journal folder deleted", false,
        [](const QString& folder, SmallFileSystem*) { QDir(folder).removeRecursively(); },
        [](SmallFileSystem*) {}, QStringLiteral("The file was deleted.") },
};

class FailedJournalWrite : public ::testing::TestWithParam<JournalFailure>
{
protected:
    void SetUp() override
    {
        // The journal's worker reports through the event loop of the window's thread.
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }

    QString folder() const { return dir.filePath(QStringLiteral("journal")); }

    // Waits until the journal's worker has dealt with every write so far, then lets its
    // reports arrive.
    void settle()
    {
        LogJournal* journal = commands.journal();
        ASSERT_NE(journal, nullptr);
        ASSERT_TRUE(journal->file().waitHandled(journal->lastWrite(), 5000));
        QCoreApplication::processEvents();
    }

    QString told(const QString& reason) const
    {
        return QStringLiteral("msgJournalError\n")
            + QFileInfo(commands.journal()->path()).fileName() + QStringLiteral(": ") + reason;
    }

    int m_argc = 1;
    char m_name[16] = "commands_tests";
    char* m_argv[2] = { m_name, nullptr };
    std::unique_ptr<QCoreApplication> m_app;

    QTemporaryDir dir;
    // Unmounted only after the journal on it is closed.
    std::optional<SmallFileSystem> disk;
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs = JournalTest::dayMonthYear();
    LogDocument document { codePage, rs };
    ScriptedPrompts prompts;
    JournalTest::NameMessages messages;
    JournalCommands commands { document, prompts, messages, folder() };
};

} // namespace

TEST_P(FailedJournalWrite, IsToldOnceTypingGoesOnAndASaveEndsIt)
{
    const JournalFailure& failure = GetParam();
    if (failure.needsMount) {
        disk.emplace(folder());
        if (!disk->mounted())
            GTEST_SKIP() << "mounting a small file system needs root";
    }
    SmallFileSystem* small = disk ? &*disk : nullptr;
    commands.FormShow();
    settle();
    ASSERT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();

    failure.breakIt(folder(), small);
    const QStringList calls { "UA3AAA", "DL1ABC", "OK1XYZ", "SP9QQQ" };
    for (const QString& call : calls) {
        ASSERT_TRUE(JournalTest::post(document.table(), call));
        settle();
    }
    EXPECT_EQ(prompts.errors(), QStringList { told(failure.reason) });
    EXPECT_EQ(commands.journal()->file().error(), failure.reason);
    EXPECT_EQ(document.table().recordCount(), 4);
    EXPECT_TRUE(document.isModified());

    // The save empties the journal; from then on it holds the posts again.
    failure.mend(small);
    const QString saved = dir.filePath(QStringLiteral("contest.csv"));
    ASSERT_TRUE(document.save(saved));
    settle();
    EXPECT_EQ(commands.journal()->file().error(), QString());
    ASSERT_TRUE(JournalTest::post(document.table(), QStringLiteral("RA9ZZZ")));
    ASSERT_TRUE(commands.journal()->waitDurable(5000));
    QFile journalFile(commands.journal()->path());
    ASSERT_TRUE(journalFile.open(QIODevice::ReadOnly));
    const JournalReader::Result result
        = JournalReader::read(journalFile.readAll(), [&](const JournalCodec::BaseInfo& base) {
              EXPECT_EQ(base.fileName, saved);
              return std::vector<QsoRecord>(static_cast<std::size_t>(base.records));
          });
    ASSERT_EQ(result.records.size(), 5U);
    EXPECT_EQ(result.records[4].text(Field::Call), QStringLiteral("RA9ZZZ"));
    EXPECT_EQ(prompts.errors().size(), 1);

    // A later failure is a new one and is told again. A file system page holds many posts, so
    // the full disk is met some posts later.
    failure.breakIt(folder(), small);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(JournalTest::post(document.table(), QStringLiteral("R%1AAA").arg(i)));
    settle();
    EXPECT_EQ(prompts.errors(), QStringList({ told(failure.reason), told(failure.reason) }));
    EXPECT_EQ(document.table().recordCount(), 105);
}

INSTANTIATE_TEST_SUITE_P(JournalCommands,
    FailedJournalWrite,
    ::testing::ValuesIn(kFailures),
    [](const ::testing::TestParamInfo<JournalFailure>& info) {
        return caseName(info.index, info.param.name);
    });
