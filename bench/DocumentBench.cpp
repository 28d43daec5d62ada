// Times the log as the program handles it: a generated log opened through the document (the
// file read and every record copied in through the loading rules, as the window's File > Open
// does), saved, and written as ADIF, Cabrillo and EDI; and the peak memory with the log open.
// Several runs per size; prints the median, the least and the most. Prints figures only.
//
//   scriblog_document_bench [--runs N] [--sizes 10000,100000,1000000] [--keep DIR]
//                           [--exports no]   (open and save only)
//                           [--exports only] (the exports alone, on logs opened once)
//   scriblog_document_bench --open-save IN OUT      (one open and one save, for the Miller script)

#include "AdifWriter.h"
#include "AtomicFileWriter.h"
#include "CabrilloWriter.h"
#include "CodePage.h"
#include "EdiWriter.h"
#include "LogDocument.h"
#include "LogGenerator.h"
#include "MessageTexts.h"
#include "ProcessMemory.h"
#include "QsoDateRange.h"
#include "RegionalSettings.h"
#include "StationData.h"
#include "TableQsoSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The message labels' names stand for their texts.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

// Sets the process's peak resident figure (VmHWM) back to what it holds now, after the heap
// has given back what earlier runs freed: the next peak is then this run's own.
void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

struct Figures
{
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

StationData station()
{
    StationData s;
    s.call = QStringLiteral("UA3XYZ");
    s.locator = QStringLiteral("KO85TS");
    s.name = QStringLiteral("Bench");
    return s;
}

// This process's processor time in ms, user and system: on a machine shared with other work
// the wall clock also counts the time spent waiting for a core.
double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall-clock and processor time of one step.
class StepTimer
{
public:
    StepTimer() { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpu = cpuMs();
    }
    // The step's wall-clock ms; its processor ms into `cpu`.
    double lap(double& cpu)
    {
        const double wall = static_cast<double>(m_wall.nsecsElapsed()) / 1e6;
        cpu = cpuMs() - m_cpu;
        restart();
        return wall;
    }

private:
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

// The exports as the window writes them, each into its own file of the folder.
void exportAdif(const LogDocument& document, const QString& folder)
{
    AtomicFileWriter file(folder + QStringLiteral("/log.adi"));
    AdifWriter::write(
        file, TableQsoSource(document.table()), document.codePage(), document.regionalSettings());
    file.commit();
}

CabrilloOptions cabrilloOptions(const LogDocument& document)
{
    CabrilloOptions options;
    options.templatePath = QStringLiteral(SCRIBLOG_SOURCE_DIR "/data/Cabrillo/ARRL-VHF.txt");
    const QsoDateRange range = QsoDateRange::of(TableQsoSource(document.table()));
    options.begin = range.earliest;
    options.end = range.latest;
    return options;
}

void exportCabrillo(
    const LogDocument& document, const CabrilloOptions& options, const QString& folder)
{
    AtomicFileWriter file(folder + QStringLiteral("/log.cbr"));
    CabrilloWriter::write(
        file, TableQsoSource(document.table()), document.codePage(), station(), options);
    file.commit();
}

EdiOptions ediOptions(const LogDocument& document)
{
    const QsoDateRange range = QsoDateRange::of(TableQsoSource(document.table()));
    EdiOptions options;
    options.begin = range.earliest.date();
    options.end = range.latest.date();
    return options;
}

void exportEdi(const LogDocument& document, const EdiOptions& options, const QString& folder)
{
    AtomicFileWriter file(folder + QStringLiteral("/log.edi"));
    EdiWriter::write(file, TableQsoSource(document.table()), document.codePage(),
        document.regionalSettings(), station(), options);
    file.commit();
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 2);
}

// The exports alone, each run `runs` times on logs opened once: quicker to repeat than the
// whole round, for following one export's figures.
void benchExports(int records, int runs, const QString& folder)
{
    const QString logPath = QStringLiteral("%1/log_%2.csv").arg(folder).arg(records);
    const QString ediLogPath = QStringLiteral("%1/log_%2_144.csv").arg(folder).arg(records);
    LogGenerator({ records, 20240504, {} }).writeFile(logPath);
    LogGenerator({ records, 20240505, { QStringLiteral("144") } }).writeFile(ediLogPath);
    const RegionalSettings regional;
    const NameMessages messages;
    LogDocument document(CodePage::system(), regional);
    document.open(logPath, messages);
    LogDocument ediDocument(CodePage::system(), regional);
    ediDocument.open(ediLogPath, messages);
    const CabrilloOptions cabrillo = cabrilloOptions(document);
    const EdiOptions edi = ediOptions(ediDocument);

    std::printf("\n%d QSOs, exports only, %d run(s), load average before: %s\n", records, runs,
        qPrintable(loadAverage()));
    std::printf("  %-28s %10s %10s %10s   %s\n", "", "median ms", "min ms", "max ms",
        "processor ms: median (min-max)");
    const auto time = [&](const char* name, const auto& step) {
        Figures wall;
        Figures cpu;
        StepTimer timer;
        double stepCpu = 0;
        for (int run = 0; run < runs; ++run) {
            timer.restart();
            step();
            wall.add(timer.lap(stepCpu));
            cpu.add(stepCpu);
        }
        std::printf("  %-28s %10.1f %10.1f %10.1f   %.1f (%.1f-%.1f)\n", name, wall.median(),
            wall.min(), wall.max(), cpu.median(), cpu.min(), cpu.max());
        std::fflush(stdout);
    };
    time("ADIF export", [&] { exportAdif(document, folder); });
    time("Cabrillo export", [&] { exportCabrillo(document, cabrillo, folder); });
    time("EDI export (one band)", [&] { exportEdi(ediDocument, edi, folder); });
    std::printf("  load average after: %s\n", qPrintable(loadAverage()));
}

// One size: every step timed `runs` times. Returns the median of open + save in ms.
double benchSize(int records, int runs, const QString& folder, bool exports)
{
    const QString logPath = QStringLiteral("%1/log_%2.csv").arg(folder).arg(records);
    const QString ediLogPath = QStringLiteral("%1/log_%2_144.csv").arg(folder).arg(records);
    StepTimer timer;
    double cpu = 0;
    LogGenerator({ records, 20240504, {} }).writeFile(logPath);
    LogGenerator({ records, 20240505, { QStringLiteral("144") } }).writeFile(ediLogPath);
    const double generated = timer.lap(cpu);
    const qint64 fileBytes = QFileInfo(logPath).size();

    const RegionalSettings regional;
    const NameMessages messages;
    std::map<std::string, Figures> figures;
    std::map<std::string, Figures> cpuFigures;
    const auto lap = [&](const std::string& name) {
        figures[name].add(timer.lap(cpu));
        cpuFigures[name].add(cpu);
    };
    Figures peakOpen;
    Figures peakAll;
    const std::vector<std::string> order { "open", "save", "open + save", "ADIF export",
        "Cabrillo export", "EDI export (one band)" };

    for (int run = 0; run < runs; ++run) {
        {
            resetPeak();
            const long before = statusKiB("VmRSS:");
            auto document = std::make_unique<LogDocument>(CodePage::system(), regional);
            timer.restart();
            document->open(logPath, messages);
            lap("open");
            peakOpen.add(mib(statusKiB("VmHWM:") - before));
            timer.restart();
            document->save(folder + QStringLiteral("/saved.csv"));
            lap("save");
            const auto sum = [](Figures& into, const Figures& a, const Figures& b) {
                into.add(a.values.back() + b.values.back());
            };
            sum(figures["open + save"], figures["open"], figures["save"]);
            sum(cpuFigures["open + save"], cpuFigures["open"], cpuFigures["save"]);

            if (!exports)
                continue;
            exportAdif(*document, folder);
            lap("ADIF export");
            const CabrilloOptions options = cabrilloOptions(*document);
            timer.restart();
            exportCabrillo(*document, options, folder);
            lap("Cabrillo export");
            peakAll.add(mib(statusKiB("VmHWM:") - before));
        }
        if (exports) {
            // The EDI export takes a log of one band only.
            LogDocument document(CodePage::system(), regional);
            document.open(ediLogPath, messages);
            const EdiOptions options = ediOptions(document);
            timer.restart();
            exportEdi(document, options, folder);
            lap("EDI export (one band)");
        }
    }

    const double fileMiB = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
    std::printf("\n%d QSOs: file %.1f MiB (%.1f bytes per QSO), generated in %.0f ms, %d run(s)\n",
        records, fileMiB, static_cast<double>(fileBytes) / records, generated, runs);
    std::printf("  %-28s %10s %10s %10s   %s\n", "", "median ms", "min ms", "max ms",
        "processor ms: median (min-max)");
    for (const std::string& name : order) {
        if (figures[name].values.empty())
            continue;
        const Figures& f = figures[name];
        const Figures& c = cpuFigures[name];
        std::printf("  %-28s %10.1f %10.1f %10.1f   %.1f (%.1f-%.1f)\n", name.c_str(), f.median(),
            f.min(), f.max(), c.median(), c.min(), c.max());
    }
    std::printf("  %-28s %10.1f %10.1f %10.1f   MiB above the start; median %.2fx the file;"
                " process peak %.1f MiB\n",
        "peak memory, log open", peakOpen.median(), peakOpen.min(), peakOpen.max(),
        peakOpen.median() / fileMiB, mib(statusKiB("VmHWM:")));
    if (exports)
        std::printf("  %-28s %10.1f %10.1f %10.1f   MiB above the start; median %.2fx the file\n",
            "peak memory, through exports", peakAll.median(), peakAll.min(), peakAll.max(),
            peakAll.median() / fileMiB);
    std::fflush(stdout);
    return figures["open + save"].median();
}

int openSave(const QString& in, const QString& out)
{
    const RegionalSettings regional;
    const NameMessages messages;
    LogDocument document(CodePage::system(), regional);
    StepTimer timer;
    double openCpu = 0;
    double saveCpu = 0;
    document.open(in, messages);
    const double open = timer.lap(openCpu);
    const bool saved = document.save(out);
    const double save = timer.lap(saveCpu);
    // On the error stream: the Miller script takes the process's own figures.
    std::fprintf(stderr, "open %.1f ms (processor %.1f), save %.1f ms (processor %.1f)\n", open,
        openCpu, save, saveCpu);
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args.at(1) == QLatin1String("--open-save"))
            return openSave(args.at(2), args.at(3));

        int runs = 5;
        std::vector<int> sizes { 10000, 100000, 1000000 };
        QString keep;
        bool exports = true;
        bool exportsOnly = false;
        for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
            if (args.at(i) == QLatin1String("--runs")) {
                runs = std::max(1, args.at(i + 1).toInt());
            } else if (args.at(i) == QLatin1String("--sizes")) {
                sizes.clear();
                for (const QString& s : args.at(i + 1).split(u','))
                    sizes.push_back(s.toInt());
            } else if (args.at(i) == QLatin1String("--keep")) {
                keep = args.at(i + 1);
            } else if (args.at(i) == QLatin1String("--exports")) {
                exports = args.at(i + 1) != QLatin1String("no");
                exportsOnly = args.at(i + 1) == QLatin1String("only");
            }
        }
        QTemporaryDir temporary;
        const QString folder = keep.isEmpty() ? temporary.path() : keep;
        if (exportsOnly) {
            for (int records : sizes)
                benchExports(records, runs, folder);
            return 0;
        }
        std::map<int, double> openSaveMedian;
        for (int records : sizes)
            openSaveMedian[records] = benchSize(records, runs, folder, exports);
        if (openSaveMedian.count(100000) && openSaveMedian.count(1000000)) {
            std::printf("\nopen + save, 1,000,000 against 100,000 QSOs: %.1f times as long\n",
                openSaveMedian[1000000] / openSaveMedian[100000]);
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(formatAppError(e)));
        return 1;
    }
    return 0;
}
