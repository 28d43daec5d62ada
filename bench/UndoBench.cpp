// What undo costs on a long log: the memory the history holds after 10,000 edits of QSOs of a
// million-QSO log opened as File > Open opens it, measured as the process's resident memory and
// as the bytes the steps hold, and how long undoing and redoing them takes; then the same for a
// delete of 10,000 QSOs at once. Prints figures only.
// scriblog_undo_bench [RECORDS [EDITS]]

#include "CodePage.h"
#include "LogDocument.h"
#include "LogGenerator.h"
#include "MessageTexts.h"
#include "ProcessMemory.h"
#include "RegionalSettings.h"
#include "UndoHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

double residentMiB() { return static_cast<double>(statusKiB("VmRSS:")) / 1024.0; }

void report(const char* what, double mib, const UndoHistory& history, qint64 ms = -1)
{
    std::printf("%-44s RSS %8.1f MiB   history %8.2f MiB in %6d + %6d steps", what, mib,
        static_cast<double>(history.heldBytes()) / (1024.0 * 1024.0), history.undoCount(),
        history.redoCount());
    if (ms >= 0)
        std::printf("   %6lld ms", static_cast<long long>(ms));
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int edits = argc > 2 ? std::atoi(argv[2]) : 10000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    LogGenerator({ records, 20240504, {} }).writeFile(path);
    const CodePage codePage(QStringLiteral("windows-1251"));
    const RegionalSettings regional = RegionalSettings::fromLocale();
    NameMessages messages;
    LogDocument document(codePage, regional);
    const double empty = residentMiB();
    document.open(path, messages);
    WorkingTable& table = document.table();
    UndoHistory& history = document.history();
    const double opened = residentMiB();
    std::printf("%d QSOs opened: RSS %.1f MiB (%.1f MiB for the log)\n", table.recordCount(),
        opened, opened - empty);
    report("opened", opened, history);
    std::printf("  a record is %zu bytes plus its texts\n", sizeof(QsoRecord));

    // Edits of the call of QSOs all over the log, as a user corrects a paper log.
    std::mt19937 random(20240504);
    std::uniform_int_distribution<int> anyRecord(0, table.recordCount() - 1);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < edits; ++i) {
        table.moveTo(anyRecord(random));
        table.setText(Field::Call, QStringLiteral("R%1X").arg(i));
        table.post();
    }
    const qint64 editMs = timer.elapsed();
    const double edited = residentMiB();
    report("after the edits", edited, history, editMs);
    std::printf("  the edits added %.1f MiB of RSS, %.0f bytes per edit\n", edited - opened,
        (edited - opened) * 1024.0 * 1024.0 / edits);

    timer.restart();
    while (history.canUndo())
        history.undo();
    report("every edit undone", residentMiB(), history, timer.elapsed());
    timer.restart();
    while (history.canRedo())
        history.redo();
    report("every edit done again", residentMiB(), history, timer.elapsed());

    // A delete of many QSOs at once: its records move into the history, no copy is made.
    history.clear();
    const double beforeDelete = residentMiB();
    QList<int> rows;
    for (int i = 0; i < edits; ++i)
        rows << i * (table.recordCount() / edits);
    timer.restart();
    table.deleteRows(rows);
    report("a delete of that many QSOs", residentMiB(), history, timer.elapsed());
    std::printf("  the delete added %.1f MiB of RSS\n", residentMiB() - beforeDelete);
    timer.restart();
    history.undo();
    report("the delete undone", residentMiB(), history, timer.elapsed());
    std::printf("%d QSOs in the log again\n", table.recordCount());
    return 0;
}
