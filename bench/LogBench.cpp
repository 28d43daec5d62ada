// Times the log's bulk paths and reports memory: appending records to the working table,
// writing the file, reading it and handing the records back. Prints figures only.

#include "BenchQso.h"
#include "CodePage.h"
#include "LogDocument.h"
#include "LogFileLoader.h"
#include "LogFileWriter.h"
#include "MessageTexts.h"
#include "ProcessMemory.h"
#include "RegionalSettings.h"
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
    const CodePage& page = CodePage::system();
    RegionalSettings rs;
    NameMessages messages;
    LogFileWriter(page).save(table, path);
    report("write the file", table.recordCount(), timer.restart());
    std::printf("file size %lld MB\n", static_cast<long long>(QFile(path).size() / 1000000));
    table.emptyTable();
    {
        LogFileLoader::Loaded loaded = LogFileLoader(page, rs, messages).load(path);
        report("read the file", static_cast<int>(loaded.records.size()), timer.restart());
        table.replaceRecords(std::move(loaded.records));
        report("into the working table", table.recordCount(), timer.restart());
    }
    report("after the records are handed over", table.recordCount(), 0);

    // The program's own paths: the document streams the log to the file, and opens a file
    // into a table of its own before it replaces the log.
    LogDocument document(CodePage::system(), rs);
    document.table().replaceRecords(table.takeRecords());
    timer.restart();
    document.save(dir.filePath(QStringLiteral("document.csv")));
    report("document save (streamed)", document.table().recordCount(), timer.restart());
    document.open(dir.filePath(QStringLiteral("document.csv")), messages);
    report("document open (all or nothing)", document.table().recordCount(), timer.restart());
    std::printf("peak RSS %ld MiB\n", statusKiB("VmHWM:") / 1024);
    return 0;
}
