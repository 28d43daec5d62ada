// Times the log's bulk paths and reports memory: appending records to the working table,
// copying them to the file table, writing, reading and copying back. Prints figures only.

#include "BenchQso.h"
#include "CodePage.h"
#include "CsvTable.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "ProcessMemory.h"
#include "RegionalSettings.h"
#include "TableTransfer.h"
#include "WorkingTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

long residentKiB() { return statusKiB("VmRSS:"); }

// The message labels' names stand for their texts.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

void report(const char* what, int records, qint64 ms)
{
    std::printf("%-36s %9d records %8lld ms   RSS %7ld MiB\n", what, records,
        static_cast<long long>(ms), residentKiB() / 1024);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;

    std::printf("baseline RSS %ld MiB\n", residentKiB() / 1024);
    WorkingTable table;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < records; ++i) {
        postBenchQso(table, i);
    }
    report("append and post (working table)", table.recordCount(), timer.restart());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    {
        CsvTable file;
        TableTransfer::saveToDataSet(table, file);
        report("copy to the file table", file.recordCount(), timer.restart());
        file.saveToFile(path);
        report("write the file", file.recordCount(), timer.restart());
    }
    std::printf("file size %lld MB\n", static_cast<long long>(QFile(path).size() / 1000000));
    table.emptyTable();
    {
        CsvTable file;
        file.loadFromFile(path);
        report("read the file", file.recordCount(), timer.restart());
        TableTransfer::loadFromDataSet(table, file);
        report("copy to the working table", table.recordCount(), timer.restart());
    }
    report("after the file table is gone", table.recordCount(), 0);

    // The program's own paths: the document streams the log to the file, and opens a file
    // into a table of its own before it replaces the log.
    RegionalSettings rs;
    LogDocument document(CodePage::system(), rs);
    document.table().replaceRecords(table.takeRecords());
    timer.restart();
    document.save(dir.filePath(QStringLiteral("document.csv")));
    report("document save (streamed)", document.table().recordCount(), timer.restart());
    NameMessages messages;
    document.open(dir.filePath(QStringLiteral("document.csv")), messages);
    report("document open (all or nothing)", document.table().recordCount(), timer.restart());
    std::printf("peak RSS %ld MiB\n", statusKiB("VmHWM:") / 1024);
    return 0;
}
