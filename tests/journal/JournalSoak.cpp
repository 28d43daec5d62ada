// The kill loop: a driver posts, edits and deletes records through the log document with the
// journal attached and says which changes the journal reports on the disk; it is killed with
// SIGKILL at a random moment; the journal it leaves is recovered and must hold exactly the log
// after one of the changes from the last reported durable to the last begun - every change
// reported durable, nothing invented.
//
//   journal_soak [--rounds N] [--seed S]    the loop; exit status 0 when every round held
//   journal_soak --driver SEED FOLDER       one driver (started by the loop)

#include "AppError.h"
#include "CodePage.h"
#include "JournalRecovery.h"
#include "LogDocument.h"
#include "LogJournal.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

RegionalSettings regional()
{
    RegionalSettings rs;
    rs.dateOrder = RegionalSettings::DateOrder::DayMonthYear;
    rs.dateSeparator = u'.';
    rs.timeSeparator = u':';
    return rs;
}

void fill(WorkingTable& t, std::mt19937& rng, int change)
{
    t.setText(Field::Call, QStringLiteral("RK%1AA").arg(change));
    t.setText(Field::Band, QStringLiteral("144"));
    t.setText(Field::Mode, (rng() & 1) ? QStringLiteral("CW") : QStringLiteral("SSB"));
    t.setText(Field::Cnty, QStringLiteral("Москва %1").arg(rng() % 1000));
    t.setValue(Field::QsoDate,
        DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(static_cast<int>(rng() % 24), 7)));
}

// Change number `change` (from 1) on the log: the same for the driver and the checker, as
// long as both start from the same seed.
void applyChange(WorkingTable& t, std::mt19937& rng, int change)
{
    const int n = t.recordCount();
    const unsigned kind = rng() % 100;
    if (n < 3 || kind < 60) {
        t.append();
        fill(t, rng, change);
        t.post();
    } else if (kind < 70) {
        t.moveTo(static_cast<int>(rng() % static_cast<unsigned>(n)));
        t.insert();
        fill(t, rng, change);
        t.post();
    } else if (kind < 85) {
        t.moveTo(static_cast<int>(rng() % static_cast<unsigned>(n)));
        t.edit();
        fill(t, rng, change);
        t.post();
    } else if (kind < 95) {
        t.moveTo(static_cast<int>(rng() % static_cast<unsigned>(n)));
        t.deleteCurrent();
    } else {
        QList<int> rows;
        for (int i = 0; i < 3; ++i)
            rows << static_cast<int>(rng() % static_cast<unsigned>(n));
        t.deleteRows(rows);
    }
}

void say(const char* what, long long value)
{
    char line[64];
    const int len = std::snprintf(line, sizeof line, "%s %lld\n", what, value);
    // One write per line: a kill never leaves half a line that reads as another number.
    [[maybe_unused]] const ssize_t written = ::write(1, line, static_cast<std::size_t>(len));
}

int runDriver(unsigned seed, const QString& folder)
{
    const CodePage codePage(QStringLiteral("windows-1251"));
    const RegionalSettings rs = regional();
    LogDocument document(codePage, rs);
    LogJournal journal(document, folder);

    std::mutex mutex;
    std::vector<std::uint64_t> writeOfChange { 0 };
    journal.file().setDurableCallback([&](std::uint64_t durable) {
        std::lock_guard lock(mutex);
        // The last change whose entry is at or before the last write on the disk.
        const auto it = std::upper_bound(writeOfChange.begin(), writeOfChange.end(), durable);
        say("durable", static_cast<long long>(it - writeOfChange.begin()) - 1);
    });

    std::mt19937 rng(seed);
    std::mt19937 pause(seed * 7U + 1U);
    for (int change = 1;; ++change) {
        say("begin", change);
        applyChange(document.table(), rng, change);
        {
            std::lock_guard lock(mutex);
            writeOfChange.push_back(journal.lastWrite());
        }
        if (pause() % 4 == 0)
            QThread::usleep(pause() % 3000);
    }
}

struct Round
{
    long long durable = 0;
    long long begun = 0;
    int recovered = -1; // the change whose log came back; -1 when none matched
    QString problem;
};

Round runRound(unsigned seed, std::mt19937& timing)
{
    Round r;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("journal"));
    QProcess driver;
    driver.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--driver"), QString::number(seed), folder });
    if (!driver.waitForStarted()) {
        r.problem = QStringLiteral("the driver did not start");
        return r;
    }
    driver.waitForReadyRead(5000);
    QThread::msleep(timing() % 400);
    driver.kill();
    driver.waitForFinished();
    const QList<QByteArray> lines = driver.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            continue;
        if (words[0] == "durable")
            r.durable = std::max(r.durable, words[1].toLongLong());
        else if (words[0] == "begin")
            r.begun = std::max(r.begun, words[1].toLongLong());
    }

    const CodePage codePage(QStringLiteral("windows-1251"));
    const RegionalSettings rs = regional();
    LogDocument recovered(codePage, rs);
    NameMessages messages;
    JournalRecovery recovery(folder);
    try {
        if (recovery.findOrphan())
            JournalRecovery::restore(recovered, recovery.read(recovered, messages));
    } catch (const AppError& e) {
        r.problem = formatAppError(e);
        return r;
    }

    LogDocument expected(codePage, rs);
    std::mt19937 rng(seed);
    WorkingTable& got = recovered.table();
    for (long long change = 0; change <= r.begun; ++change) {
        if (change > 0)
            applyChange(expected.table(), rng, static_cast<int>(change));
        if (change < r.durable)
            continue;
        const WorkingTable& want = expected.table();
        bool same = want.recordCount() == got.recordCount();
        for (int i = 0; same && i < want.recordCount(); ++i)
            same = want.record(i) == got.record(i);
        if (same) {
            r.recovered = static_cast<int>(change);
            break;
        }
    }
    if (r.recovered < 0)
        r.problem = QStringLiteral("the log that came back (%1 records) is none of the logs "
                                   "after changes %2 to %3")
                        .arg(got.recordCount())
                        .arg(r.durable)
                        .arg(r.begun);
    return r;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("--driver"))
        return runDriver(args[2].toUInt(), args[3]);

    int rounds = 20;
    unsigned seed = std::random_device {}();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--rounds"))
            rounds = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--seed"))
            seed = args[i + 1].toUInt();
    }
    std::printf("kill loop: %d rounds, seed %u\n", rounds, seed);
    std::mt19937 timing(seed);
    int failed = 0;
    long long durable = 0;
    long long recovered = 0;
    for (int i = 0; i < rounds; ++i) {
        const unsigned roundSeed = seed + static_cast<unsigned>(i);
        const Round r = runRound(roundSeed, timing);
        durable += r.durable;
        recovered += std::max(r.recovered, 0);
        if (!r.problem.isEmpty()) {
            ++failed;
            std::printf("round %d (seed %u): %s\n", i + 1, roundSeed, qPrintable(r.problem));
        }
    }
    std::printf("%d rounds, %d failed; changes reported durable %lld, changes recovered %lld\n",
        rounds, failed, durable, recovered);
    return failed == 0 ? 0 : 1;
}
