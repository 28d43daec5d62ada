/*
 * Checks when ReplaceQuestion asks before a file is overwritten, how it words the question, and
 * how it repeats the file dialog after a refusal. Prompts and dialogs are scripted: answers are
 * queued first, then the recorded questions and requests are compared. The table cases run against
 * a fresh folder holding real files and links, because the decision depends on what a path leads
 * to and not on its spelling.
 */
#include "ReplaceQuestion.h"

#include "CaseName.h"
#include "MessageTexts.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// Any other name comes back unchanged, so a question built from the wrong label would differ from
// the expected text.
class OneMessage : public MessageTexts
{
public:
    explicit OneMessage(QString text)
        : m_text(std::move(text))
    {
    }
    QString message(const QString& name) const override
    {
        return name == u"msgReplaceFile" ? m_text : name;
    }

private:
    QString m_text;
};

struct Case
{
    // Gives the test its name through caseName and is what PrintTo shows on failure.
    const char* what;
    // The target, in the folder; "own" names the open log's file.
    const char* target;
    // An empty string stands for a log that has no file yet; the test turns it into a null
    // QString.
    const char* own;
    std::optional<Prompts::Answer> answer; // nothing: no question is asked
    bool mayReplace;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// In the folder: log.csv (a file), other.csv (a file), sub/ (a folder), link.csv (a link to
// log.csv) and dangling.csv (a link to a file that is not there).
const Case kCases[] = {
    { "a new file", "new.csv", "log.csv", std::nullopt, true },
    { "the log's own file", "log.csv", "log.csv", std::nullopt, true },
    { "the own file through a link", "link.csv", "log.csv", std::nullopt, true },
    { "the own file through a dot-dot", "sub/../log.csv", "log.csv", std::nullopt, true },
    { "a folder: the write itself fails", "sub", "log.csv", std::nullopt, true },
    { "another file, Yes", "other.csv", "log.csv", Prompts::Answer::Yes, true },
    { "another file, No", "other.csv", "log.csv", Prompts::Answer::No, false },
    { "another file, a log without a file", "other.csv", "", Prompts::Answer::No, false },
    { "a link whose file is gone", "dangling.csv", "log.csv", Prompts::Answer::No, false },
};

class ReplaceQuestionCase : public ::testing::TestWithParam<Case>
{
};

TEST_P(ReplaceQuestionCase, AsksOnlyAboutAnotherFileThatExists)
{
    const Case& c = GetParam();
    TempFolder folder;
    folder.put("log.csv", "log");
    folder.put("other.csv", "other");
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    ASSERT_TRUE(QFile::link(folder.path("log.csv"), folder.path("link.csv")));
    // gone.csv is never created. An existence check that follows links reports such a link as
    // absent, yet the table expects a question for it.
    ASSERT_TRUE(QFile::link(folder.path("gone.csv"), folder.path("dangling.csv")));

    ScriptedPrompts prompts;
    // An answer is queued only where a question is expected; the other cases check further down
    // that no text was shown.
    if (c.answer)
        prompts.answer(*c.answer);
    const OneMessage messages(QStringLiteral("Replace %1?"));
    const ReplaceQuestion question(prompts, messages);
    const QString target = folder.path(QString::fromLatin1(c.target));
    // Tests the first character, so "" leads to a null name and not to the path of the folder.
    const QString own = *c.own ? folder.path(QString::fromLatin1(c.own)) : QString();
    EXPECT_EQ(question.mayReplace(target, own), c.mayReplace);
    if (c.answer) {
        ASSERT_EQ(prompts.questions().size(), 1);
        EXPECT_EQ(prompts.questions().front(),
            QStringLiteral("Replace ") + QDir::toNativeSeparators(target) + u'?');
    } else {
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" | ").toStdString();
    }
    // Whatever the answer, the question itself touches no file.
    EXPECT_EQ(folder.take("other.csv"), "other");
    EXPECT_EQ(folder.take("log.csv"), "log");
}

// GoogleTest wants unique test names without spaces or punctuation, which the texts in the table
// contain; caseName builds the name from index and text.
INSTANTIATE_TEST_SUITE_P(Targets,
    ReplaceQuestionCase,
    ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) {
        return caseName(info.index, info.param.what);
    });

TEST(ReplaceQuestionText, NamesTheFileWhereTheCaptionSaysOrAfterIt)
{
    EXPECT_EQ(ReplaceQuestion::text(QStringLiteral("Replace %1 now?"), QStringLiteral("/a/b.csv")),
        QStringLiteral("Replace /a/b.csv now?"));
    // A translation that forgot the place still names the file.
    EXPECT_EQ(
        ReplaceQuestion::text(QStringLiteral("Replace the file?"), QStringLiteral("/a/b.csv")),
        QStringLiteral("Replace the file? /a/b.csv"));
    // The caption as a language file created by the program holds it: the label's name.
    EXPECT_EQ(ReplaceQuestion::text(QStringLiteral("msgReplaceFile"), QStringLiteral("/x.adi")),
        QStringLiteral("msgReplaceFile /x.adi"));
}

TEST(ReplaceQuestionDialog, ARefusedNameIsProposedAgainUntilTakenOrCancelled)
{
    ScriptedFileDialogs dialogs;
    dialogs.choose(QStringLiteral("/logs/victim"));
    dialogs.choose(QStringLiteral("/logs/second.csv"));
    dialogs.cancel();
    QStringList offered;
    // The callback compares before it counts down: 2 and then 1 are refusals, and a third name
    // would be taken. The third dialog is cancelled, so the callback runs only twice.
    int refusals = 2;
    const std::optional<QString> chosen = ReplaceQuestion::chooseFile(dialogs,
        { QStringLiteral("CSV files|*.csv"), QStringLiteral("/start"), QStringLiteral("x.csv"),
            {} },
        [&](const QString& name) {
            offered << name;
            return refusals-- <= 0;
        });
    EXPECT_FALSE(chosen); // the third dialog was cancelled
    EXPECT_EQ(offered, QStringList({ "/logs/victim", "/logs/second.csv" }));
    const auto& requests = dialogs.requests();
    // One request for each dialog shown, the cancelled one included. An ASSERT, since the lines
    // below index into the list.
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0].folder, QStringLiteral("/start"));
    EXPECT_EQ(requests[0].fileName, QStringLiteral("x.csv"));
    // Each dialog after a refusal opens at the name refused, as the user typed it.
    EXPECT_EQ(requests[1].folder, QStringLiteral("/logs"));
    EXPECT_EQ(requests[1].fileName, QStringLiteral("victim"));
    EXPECT_EQ(requests[2].fileName, QStringLiteral("second.csv"));
    for (const auto& request : requests)
        EXPECT_EQ(request.filter, QStringLiteral("CSV files|*.csv"));

    // A name accepted at once must end the loop after a single dialog.
    ScriptedFileDialogs once;
    once.choose(QStringLiteral("/logs/new.csv"));
    EXPECT_EQ(ReplaceQuestion::chooseFile(once, {}, [](const QString&) { return true; }),
        std::optional<QString>(QStringLiteral("/logs/new.csv")));
    EXPECT_EQ(once.requests().size(), 1U);
}

} // namespace
