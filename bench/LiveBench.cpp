// Times the live contest figures on a large log: computing them in one pass when a log is
// opened, and posting QSOs one at a time into an empty log and into a million-QSO log with the
// figures following the record events. Prints figures only.
// The one pass is timed over the friendly log built here (one band, a few hundred squares) and
// over the generator's log of the same size (five bands, most calls new, squares all over the
// globe) opened through the document as File > Open opens it.
// scriblog_live_bench [RECORDS [RUNS]]

#include "CodePage.h"
#include "EdiStatistics.h"
#include "LiveFigures.h"
#include "LogDocument.h"
#include "LogGenerator.h"
#include "MessageTexts.h"
#include "ProcessMemory.h"
#include "RegionalSettings.h"
#include "TableQsoSource.h"
#include "WorkingTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

long residentMiB() { return statusKiB("VmRSS:") / 1024; }

// Calls repeat now and then (duplicates), locators spread over a few hundred large squares.
QsoRecord makeQso(int i)
{
    QsoRecord r;
    r.setText(Field::Call, QStringLiteral("UA%1X%2").arg(i % 10).arg(i % 300000));
    const QChar field1(u'J' + (i / 7) % 4);
    const QChar field2(u'N' + (i / 29) % 3);
    const QChar sub1(u'A' + i % 24);
    const QChar sub2(u'A' + (i / 24) % 24);
    r.setText(Field::GridSquare,
        QString(field1) + field2 + QString::number(i % 10) + QString::number((i / 10) % 10) + sub1
            + sub2);
    r.setText(Field::Band, QStringLiteral("144"));
    r.setText(Field::Mode, QStringLiteral("CW"));
    r.setText(Field::Time, QStringLiteral("12:34"));
    r.setText(Field::RstSent, QStringLiteral("599"));
    r.setText(Field::RstRcvd, QStringLiteral("599"));
    r.setText(Field::NumberSent, QString::number(i + 1));
    return r;
}

struct PostTimes
{
    double medianMicroseconds = 0;
    double meanMicroseconds = 0;
    double worstMicroseconds = 0;
};

// Posts QSOs through the table as the grid does: a new record, its fields, post.
PostTimes postQsos(WorkingTable& table, int count, int first)
{
    QElapsedTimer timer;
    std::vector<qint64> ns;
    for (int i = 0; i < count; ++i) {
        const QsoRecord r = makeQso(first + i);
        timer.start();
        table.append();
        for (Field f : { Field::Call, Field::GridSquare, Field::Band, Field::Mode, Field::Time,
                 Field::RstSent, Field::RstRcvd, Field::NumberSent })
            table.setText(f, r.text(f));
        table.post();
        ns.push_back(timer.nsecsElapsed());
    }
    PostTimes t;
    for (qint64 n : ns)
        t.meanMicroseconds += static_cast<double>(n) / 1000.0;
    t.meanMicroseconds /= count;
    t.worstMicroseconds = static_cast<double>(*std::max_element(ns.begin(), ns.end())) / 1000.0;
    std::nth_element(ns.begin(), ns.begin() + count / 2, ns.end());
    t.medianMicroseconds = static_cast<double>(ns[static_cast<std::size_t>(count / 2)]) / 1000.0;
    return t;
}

void reportPosts(const char* what, int logSize, const PostTimes& t)
{
    // The worst post is the one that grows the table's arrays; the median is the usual post.
    std::printf("%-20s log of %8d: median %6.1f us, mean %7.1f us, worst %9.1f us per post\n", what,
        logSize, t.medianMicroseconds, t.meanMicroseconds, t.worstMicroseconds);
}

// The message labels' names stand for their texts.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

struct OnePass
{
    // Median, least and most, in ms.
    std::array<double, 3> wall {};
    std::array<double, 3> cpu {};
    long addedMiB = 0;
};

// The one pass an open makes, several times; processor time counts every thread.
OnePass timeOnePass(const QsoSource& source, const QString& station, int runs)
{
    const long before = residentMiB();
    std::vector<double> wall;
    std::vector<double> cpu;
    OnePass pass;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        const std::clock_t cpuStart = std::clock();
        const LiveFigures once(source, station);
        wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(static_cast<double>(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
        pass.addedMiB = std::max(pass.addedMiB, residentMiB() - before);
    }
    const auto spread = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::array<double, 3> { v[v.size() / 2], v.front(), v.back() };
    };
    pass.wall = spread(wall);
    pass.cpu = spread(cpu);
    return pass;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int posts = 2000;
    const QString station = QStringLiteral("KO85TS");

    {
        WorkingTable empty;
        const TableQsoSource source(empty);
        LiveFigures live(source, station);
        empty.addObserver(&live);
        reportPosts("post, figures on", 0, postQsos(empty, posts, 0));
        empty.removeObserver(&live);
    }

    WorkingTable table;
    {
        std::vector<QsoRecord> log;
        log.reserve(static_cast<std::size_t>(records));
        for (int i = 0; i < records; ++i)
            log.push_back(makeQso(i));
        table.replaceRecords(std::move(log));
    }
    const long before = residentMiB();
    std::printf("log of %d QSOs in memory: RSS %ld MiB\n", table.recordCount(), before);

    reportPosts("post, figures off", table.recordCount(), postQsos(table, posts, records));

    const TableQsoSource source(table);
    QElapsedTimer timer;
    {
        timer.start();
        const std::clock_t cpuStart = std::clock();
        const EdiStatistics stats = EdiStatistics::of(source, station);
        std::printf("the EDI export's statistics pass, for comparison: %lld ms (CPU %ld ms), "
                    "%lld points\n",
            static_cast<long long>(timer.elapsed()),
            static_cast<long>((std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC),
            static_cast<long long>(stats.bands.front().tally.total(1)));
    }
    const OnePass once = timeOnePass(source, station, runs);
    LiveFigures live(source, station);
    std::printf("figures in one pass (as at open), %d runs: %.0f ms (%.0f-%.0f), CPU %.0f ms "
                "(%.0f-%.0f); %d QSOs, %d squares, %lld points; RSS with the figures +%ld MiB\n",
        runs, once.wall[0], once.wall[1], once.wall[2], once.cpu[0], once.cpu[1], once.cpu[2],
        live.band(QStringLiteral("144")).qsoCount, live.band(QStringLiteral("144")).squareCount,
        static_cast<long long>(live.band(QStringLiteral("144")).points), once.addedMiB);
    table.addObserver(&live);
    reportPosts("post, figures on", table.recordCount(), postQsos(table, posts, 2 * records));
    table.removeObserver(&live);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("generated.csv"));
    LogGenerator({ records, 20240504, {} }).writeFile(path);
    const RegionalSettings regional;
    LogDocument document(CodePage::system(), regional);
    document.open(path, NameMessages());
    const TableQsoSource generated(document.table());
    const OnePass open = timeOnePass(generated, station, runs);
    const LiveFigures figures(generated, station);
    int squares = 0;
    for (const QString& band : figures.bands())
        squares += figures.band(band).squareCount;
    std::printf("figures in one pass over the generator's log, %d runs: %.0f ms (%.0f-%.0f), CPU "
                "%.0f ms (%.0f-%.0f); %d QSOs on %lld bands, %d squares; RSS +%ld MiB\n",
        runs, open.wall[0], open.wall[1], open.wall[2], open.cpu[0], open.cpu[1], open.cpu[2],
        generated.size(), static_cast<long long>(figures.bands().size()), squares, open.addedMiB);
    std::printf("peak RSS %ld MiB\n", statusKiB("VmHWM:") / 1024);
    return 0;
}
