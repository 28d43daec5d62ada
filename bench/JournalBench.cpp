// Times the recovery journal: what it adds to each post on the thread that posts, how soon the
// posts are on the disk, and what it adds to opening a long log and to the first post after
// it; then how long bringing such a log back takes. Prints figures only.
//
//   scriblog_journal_bench [records in the long log] [posts]

#include "BenchQso.h"
#include "CodePage.h"
#include "JournalReader.h"
#include "LogDocument.h"
#include "LogJournal.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

double microsPerPost(LogDocument& document, int posts)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < posts; ++i)
        postBenchQso(document.table(), i);
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / posts;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int posts = argc > 2 ? std::atoi(argv[2]) : 20000;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("journal"));
    RegionalSettings rs;
    NameMessages messages;
    QElapsedTimer timer;

    // Posts one after another as fast as the table takes them, without and with a journal.
    {
        LogDocument plain(CodePage::system(), rs);
        const double without = microsPerPost(plain, posts);
        LogDocument journalled(CodePage::system(), rs);
        LogJournal journal(journalled, folder);
        const double with = microsPerPost(journalled, posts);
        timer.start();
        journal.waitDurable(60000);
        const qint64 drainMs = timer.elapsed();
        const qint64 bytes = QFileInfo(journal.path()).size();
        std::printf("post without journal   %8.2f us\n", without);
        std::printf("post with journal      %8.2f us  (+%.2f us per post on the posting thread)\n",
            with, with - without);
        std::printf("journal after %d posts: %lld bytes, %.0f bytes per post, on the disk "
                    "%lld ms after the last post\n",
            posts, static_cast<long long>(bytes), static_cast<double>(bytes) / posts,
            static_cast<long long>(drainMs));
        journal.discard();
    }

    // A post typed by hand comes alone: the time from the post until the journal has it
    // synced.
    {
        LogDocument document(CodePage::system(), rs);
        LogJournal journal(document, folder);
        journal.waitDurable(5000);
        qint64 worst = 0;
        qint64 total = 0;
        const int single = 50;
        for (int i = 0; i < single; ++i) {
            timer.start();
            postBenchQso(document.table(), i);
            journal.waitDurable(5000);
            const qint64 us = timer.nsecsElapsed() / 1000;
            total += us;
            worst = std::max(worst, us);
        }
        std::printf("single post until synced: %lld us on average, %lld us at worst (%d posts)\n",
            static_cast<long long>(total / single), static_cast<long long>(worst), single);
        journal.discard();
    }

    // A long log: opening it without and with a journal, the first post after it, and
    // bringing it back from the journal a kill would leave.
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    {
        LogDocument document(CodePage::system(), rs);
        for (int i = 0; i < records; ++i)
            postBenchQso(document.table(), i);
        document.save(path);
    }
    std::printf("long log: %d records, %lld MB\n", records,
        static_cast<long long>(QFileInfo(path).size() / 1000000));
    for (int round = 0; round < 2; ++round) {
        qint64 withoutMs = 0;
        qint64 firstPostWithoutUs = 0;
        {
            LogDocument plain(CodePage::system(), rs);
            timer.start();
            plain.open(path, messages);
            withoutMs = timer.elapsed();
            timer.start();
            postBenchQso(plain.table(), records);
            firstPostWithoutUs = timer.nsecsElapsed() / 1000;
        }

        LogDocument journalled(CodePage::system(), rs);
        LogJournal journal(journalled, folder);
        timer.start();
        journalled.open(path, messages);
        const qint64 withMs = timer.elapsed();
        timer.start();
        postBenchQso(journalled.table(), records);
        const qint64 firstPostUs = timer.nsecsElapsed() / 1000;
        journal.waitDurable(5000);
        std::printf("open without journal %6lld ms, with journal %6lld ms; first post after it "
                    "without journal %lld us, with journal %lld us, journal %lld bytes\n",
            static_cast<long long>(withoutMs), static_cast<long long>(withMs),
            static_cast<long long>(firstPostWithoutUs), static_cast<long long>(firstPostUs),
            static_cast<long long>(QFileInfo(journal.path()).size()));
        if (round == 1) {
            // Read as the next start would: the bytes, then the file they name.
            timer.start();
            QFile file(journal.path());
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            const QByteArray bytes = file.readAll();
            const JournalReader::Result result
                = JournalReader::read(bytes, [&](const JournalCodec::BaseInfo& base) {
                      LogDocument copy(CodePage::system(), rs);
                      copy.open(base.fileName, messages);
                      return copy.table().takeRecords();
                  });
            std::printf("bringing it back from the journal: %lld ms, %zu records\n",
                static_cast<long long>(timer.elapsed()), result.records.size());
        }
        journal.discard();
    }
    return 0;
}
