// Times the window with a long log, as a user meets it: File > Open from the file dialog's
// answer to the title naming the file, the grid painted and the live figures shown (a long
// log's are computed after the grid is shown), the grid scrolled to the end and
// back, and a QSO posted at the end of the log and in an empty one. The dialogs and questions
// are answered by the scripted stand-ins the window tests use. Prints figures only.
//
//   scriblog_window_bench [--runs N] [--records N] [--log FILE] [--locator LOCATOR]
// The station's locator (KO85SS unless given; "none" for none) makes the live figures score
// every QSO by its distance, as they do for a station that has set it.
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (xvfb-run: xcb).

#include "AppForms.h"
#include "EntryRules.h"
#include "LabelledEdit.h"
#include "LogGenerator.h"
#include "LogGrid.h"
#include "LogModel.h"
#include "ProcessMemory.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"
#include "TMainWindow.h"
#include "TOptions.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures
{
    const char* name;
    std::vector<double> values;
    void print() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
        std::printf("  %-40s %10.1f %10.1f %10.1f\n", name, median, v.front(), v.back());
    }
};

double msSince(QElapsedTimer& timer)
{
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

// Paints the grid now, as the next frame would.
void paint(TMainWindow& window)
{
    QCoreApplication::processEvents();
    window.grid().viewport()->repaint();
}

// A QSO typed into a new record at the end and posted; the grid painted.
double postAtEnd(TMainWindow& window, int serial)
{
    QElapsedTimer timer;
    timer.start();
    WorkingTable& t = window.table();
    if (!t.isPending() && !t.append())
        return -1;
    t.setText(Field::Call, QStringLiteral("UA3ABC"));
    t.setText(Field::Band, QStringLiteral("144"));
    t.setText(Field::Mode, QStringLiteral("CW"));
    t.setText(Field::Time, QStringLiteral("12:00"));
    t.setText(Field::Date, QStringLiteral("19.05.2012"));
    t.setText(Field::NumberSent, QString::number(serial));
    if (!t.post())
        return -1;
    paint(window);
    return msSince(timer);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    const QStringList args = app.arguments();
    int runs = 5;
    int records = 1000000;
    QString log;
    QString locator = QStringLiteral("KO85SS");
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--runs"))
            runs = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--records"))
            records = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--log"))
            log = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--locator"))
            locator = args.at(i + 1) == QLatin1String("none") ? QString() : args.at(i + 1);
    }
    QTemporaryDir folder;
    if (log.isEmpty()) {
        log = folder.filePath(QStringLiteral("log.csv"));
        LogGenerator({ records, 20240504, {} }).writeFile(log);
    }

    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    RecordingDesktop desktop;
    AppForms forms(MainWindowServices { &prompts, &dialogs, &desktop, folder.path() });
    TMainWindow& window = forms.mainWindow();
    forms.options().leLocator()->setText(locator);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    prompts.clear();
    window.rules().setCheckCancel(true);
    window.table().cancel();

    Figures emptyPost { "post a QSO into an empty log, ms", {} };
    for (int run = 0; run < runs; ++run) {
        forms.document().newLog();
        window.table().cancel();
        emptyPost.values.push_back(postAtEnd(window, run + 1));
    }
    forms.document().setModified(false);

    Figures open { "File > Open to the title, ms", {} };
    Figures openPainted { "File > Open to the grid painted, ms", {} };
    Figures openFigures { "File > Open to the live figures shown, ms", {} };
    const auto* liveFigures = window.findChild<QLabel*>(QStringLiteral("lbLiveFigures"));
    Figures toEnd { "scroll to the end, painted, ms", {} };
    Figures toStart { "scroll back to the start, painted, ms", {} };
    Figures post { "post a QSO at the end of the log, ms", {} };
    const QString title = QFileInfo(log).fileName();
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        dialogs.choose(log);
        timer.start();
        window.action(QStringLiteral("aOpenFile"))->trigger();
        const double toTitle = msSince(timer);
        paint(window);
        const double painted = toTitle + msSince(timer);
        if (!window.windowTitle().contains(title) || !prompts.texts().isEmpty()) {
            std::fprintf(stderr, "the open did not end with the file's name in the title: %s %s\n",
                qPrintable(window.windowTitle()), qPrintable(prompts.texts().join(u'|')));
            return 1;
        }
        open.values.push_back(toTitle);
        openPainted.values.push_back(painted);
        // The figures come from a pass that may still run; its end arrives as an event.
        double shown = painted;
        while (liveFigures && liveFigures->text().isEmpty() && shown < 60000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            shown += msSince(timer);
        }
        if (!liveFigures || liveFigures->text().isEmpty()) {
            std::fprintf(stderr, "the live figures were not shown after the open\n");
            return 1;
        }
        openFigures.values.push_back(shown);

        QScrollBar* bar = window.grid().verticalScrollBar();
        timer.restart();
        bar->setValue(bar->maximum());
        paint(window);
        toEnd.values.push_back(msSince(timer));
        bar->setValue(0);
        paint(window);
        toStart.values.push_back(msSince(timer));

        post.values.push_back(postAtEnd(window, window.table().recordCount() + 1));
        // The next open must not ask about the QSO just posted.
        forms.document().setModified(false);
    }

    std::printf("\nwindow with %d QSOs (%s), %d run(s), platform %s, station locator %s\n",
        window.table().recordCount() - 1, qPrintable(QFileInfo(log).fileName()), runs,
        qPrintable(QGuiApplication::platformName()),
        locator.isEmpty() ? "none" : qPrintable(locator));
    std::printf("  %-40s %10s %10s %10s\n", "", "median", "min", "max");
    for (const Figures* f :
        { &open, &openPainted, &openFigures, &toEnd, &toStart, &post, &emptyPost })
        f->print();
    // The later opens reuse memory the earlier ones had the system hand over; the first one,
    // what a user meets after starting the program, has every page of the log fresh.
    std::printf("  %-40s %10.1f\n", "first File > Open of the process, ms", open.values.front());
    std::printf("  peak resident memory %ld MiB\n", statusKiB("VmHWM:") / 1024);
    return 0;
}
