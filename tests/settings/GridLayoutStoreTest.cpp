/*
 * Checks how column layouts travel through the ini file along two paths. The hidden grid is linked
 * to the form's store and is read and written with the form, in a section of its own. The log grid
 * is written by a separate call after the form's save, into the form's own section, and is read
 * straight from the ini file. In both, the position decides the order of the written keys, while a
 * column keeps its index in the vector. What can't be read leaves the column's earlier value in
 * place.
 */
#include "GridLayoutStore.h"
#include "FakeFormWindow.h"
#include "FormStore.h"
#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(const char* text) { return QByteArray(text); }

// Position equals index at the start, so a test can tell a moved column by its index. The fields
// not set here keep their defaults, which appear in a written log grid row as the closing
// 0,1,0,7,0,0,1.
GridLayoutColumns threeColumns()
{
    GridLayoutColumns columns(3);
    columns[0].fieldName = "LOG_DATE";
    columns[0].position = 0;
    columns[0].width = 80;
    columns[1].fieldName = "LOG_TIME";
    columns[1].position = 1;
    columns[1].width = 50;
    columns[2].fieldName = "LOG_CALL";
    columns[2].position = 2;
    columns[2].width = 90;
    return columns;
}

// The main window's store as the main window sets it up.
struct MainWindowStore
{
    // Belongs to the caller and must outlive this object. It is declared first because the store
    // below is built from it.
    IniFile& ini;
    FakeFormWindow window;
    // Each caption starts as its own name, so an untouched one is easy to spot in the file. The
    // callbacks address them by index, so the list must keep its length.
    QStringList captions { "msgDateError", "msgBandError", "msgModeError", "msgTimeError" };
    GridLayoutColumns hidden = threeColumns();
    FormStore store { ini, "MainWindow", &window,
        FormStore::StoreWindowState | FormStore::StoreSize | FormStore::StoreLocation };

    explicit MainWindowStore(IniFile& file)
        : ini(file)
    {
        // An 800 by 600 window away from the fake's own starting place, so the saved
        // NormPos=10,20,810,620 can only come from here.
        window.current.left = 10;
        window.current.top = 20;
        window.current.right = 810;
        window.current.bottom = 620;
        for (int i = 0; i < captions.size(); ++i) {
            store.addProperty(StoredProperty::textProperty(
                captions[i] + ".Caption", [this, i] { return captions[i]; },
                [this, i](const QString& v) { captions[i] = v; }));
        }
        // The two names are joined and put below the form's section, which gives
        // [MainWindow\TMainWindowdbgLog1].
        store.linkHiddenGrid(
            "TMainWindow", "dbgLog1", [this] { return hidden; },
            [this](const GridLayoutColumns& c) { hidden = c; });
    }
};

// Pins the whole file after closing. Within [MainWindow] the order is placement, captions, then
// log grid keys; the hidden grid's section follows, although the log grid was written after it.
TEST(MainWindowLayout, ClosingWritesPlacementHiddenGridCaptionsThenGridKeys)
{
    TempFolder folder;
    IniFile ini(folder.path("Scriblog.ini"));
    MainWindowStore main(ini);
    // A save writes everything only after a restore, even when there is no file to read.
    main.store.RestoreFormPlacement();
    main.captions[0] = "Wrong date";
    // A hidden column is written with width -1, so its real width of 50 isn't in this section.
    main.hidden[1].visible = false;
    // Swapping the first and last positions shows that the hidden grid's keys are written by
    // position: LOG_CALL comes first in the file though it is last in the vector.
    main.hidden[0].position = 2;
    main.hidden[2].position = 0;
    GridLayoutColumns grid = threeColumns();
    // Appears as the third number of the LOG_CALL row, after position and width.
    grid[2].sortMarker = 1;

    main.store.SaveFormPlacement();
    // Called after the save so that its keys follow the captions. Run first, it would create
    // [MainWindow] with the grid keys at the top.
    GridLayoutStore::writeLogGrid(main.store, "dbgLog", grid);

    EXPECT_EQ(folder.take("Scriblog.ini"),
        bytes("[MainWindow]\r\n"
              "FormVersion=0\r\n"
              "ShowCmd=1\r\n"
              "Flags=0\r\n"
              "PixelsPerInch=96\r\n"
              "MinMaxPos(1280x1024)=-1,-1,-1,-1\r\n"
              "MinMaxPos=-1,-1,-1,-1\r\n"
              "NormPos(1280x1024)=10,20,810,620\r\n"
              "NormPos=10,20,810,620\r\n"
              "msgDateError_Caption=Wrong date\r\n"
              "msgBandError_Caption=msgBandError\r\n"
              "msgModeError_Caption=msgModeError\r\n"
              "msgTimeError_Caption=msgTimeError\r\n"
              "dbgLog.LOG_DATE=0,80,0,1,0,7,0,0,1\r\n"
              "dbgLog.LOG_TIME=1,50,0,1,0,7,0,0,1\r\n"
              "dbgLog.LOG_CALL=2,90,1,1,0,7,0,0,1\r\n"
              "\r\n"
              "[MainWindow\\TMainWindowdbgLog1]\r\n"
              "dbgLog1.LOG_CALL=0,90\r\n"
              "dbgLog1.LOG_TIME=1,-1\r\n"
              "dbgLog1.LOG_DATE=2,80\r\n"
              "\r\n"));
}

// Sections stand in the order of their first write. A save drops the hidden grid's section and
// writes it anew, so from the second save on it moves behind the sections of the other form.
TEST(MainWindowLayout, FirstRunFileHoldsTheFourSectionsInOrderAndTheGridSectionMovesToTheEnd)
{
    TempFolder folder;
    IniFile ini(folder.path("Scriblog.ini"));
    MainWindowStore main(ini);
    FakeFormWindow optionsWindow;
    bool swl = false;
    QStringList lines { "MainWindow" };
    FormStore options(
        ini, "Options", &optionsWindow, FormStore::StoreWindowState | FormStore::StoreLocation);
    options.addProperty(StoredProperty::linesProperty(
        "MainWindow.Lines", [&] { return lines; }, [&](const QStringList& v) { lines = v; }));
    options.addProperty(StoredProperty::checkProperty(
        "cbSWLMode.Checked", [&] { return swl; }, [&](bool v) { swl = v; }));

    // Options is restored first but saved last, and ends up behind MainWindow, which shows that a
    // restore creates no sections.
    options.RestoreFormPlacement();
    main.store.RestoreFormPlacement();
    main.store.SaveFormPlacement();
    options.SaveFormPlacement();
    EXPECT_EQ(ini.sectionNames(),
        (QStringList { "MainWindow", "MainWindow\\TMainWindowdbgLog1", "Options",
            "Options\\MainWindow_Lines" }));
    EXPECT_NE(folder.take("Scriblog.ini").indexOf("cbSWLMode_Checked=FALSE\r\n"), -1);

    main.store.SaveFormPlacement();
    // Read again from disk, so the order compared is the one in the file and not just the one in
    // memory.
    IniFile reread(folder.path("Scriblog.ini"));
    EXPECT_EQ(reread.sectionNames(),
        (QStringList { "MainWindow", "Options", "Options\\MainWindow_Lines",
            "MainWindow\\TMainWindowdbgLog1" }));
}

// One restore covers the window, the hidden grid and the captions. Each grid key holds position
// and width, and a width of -1 hides the column.
TEST(MainWindowLayout, RestoreReadsPlacementHiddenGridAndCaptions)
{
    TempFolder folder;
    folder.put("Scriblog.ini",
        bytes("[MainWindow]\r\nShowCmd=3\r\nNormPos=100,50,900,650\r\nmsgDateError_Caption= Bad "
              "date \r\n"
              "[MainWindow\\TMainWindowdbgLog1]\r\ndbgLog1.LOG_DATE=2,x\r\n"
              "dbgLog1.LOG_TIME=0,-1\r\ndbgLog1.LOG_CALL=1,120\r\n"));
    IniFile ini(folder.path("Scriblog.ini"));
    MainWindowStore main(ini);
    main.store.RestoreFormPlacement();
    EXPECT_EQ(main.window.state, WindowPlacement::Maximized);
    EXPECT_EQ(main.window.current.left, 100);
    EXPECT_EQ(main.window.current.right, 900);
    EXPECT_EQ(main.captions[0], QString("Bad date"));
    // There is no key for this caption, so it keeps the text it had.
    EXPECT_EQ(main.captions[1], QString("msgBandError"));
    // LOG_DATE keeps its width 80 (x is no number) and moves to the end.
    EXPECT_EQ(main.hidden[0].position, 2);
    EXPECT_EQ(main.hidden[0].width, 80);
    // An unreadable width is not taken for -1: the column stays visible.
    EXPECT_TRUE(main.hidden[0].visible);
    EXPECT_EQ(main.hidden[1].position, 0);
    EXPECT_FALSE(main.hidden[1].visible);
    // The -1 only hides the column. Its old width is kept for when it is shown again.
    EXPECT_EQ(main.hidden[1].width, 50);
    EXPECT_EQ(main.hidden[2].position, 1);
    EXPECT_EQ(main.hidden[2].width, 120);
}

// Stored positions serve only to sort the columns, which are then numbered from 0 without gaps.
// Negative and too large positions therefore do no harm, and a column without a key takes part
// with the position it had.
TEST(HiddenGrid, PositionsAreRenumberedInTheOrderRead)
{
    TempFolder folder;
    folder.put("a.ini", bytes("[G]\r\ng.LOG_DATE=7,10\r\ng.LOG_CALL=-3,10\r\n"));
    IniFile ini(folder.path("a.ini"));
    GridLayoutColumns columns = threeColumns();
    GridLayoutStore::readHiddenGrid(ini, "G", "g", columns);
    // LOG_CALL (-3) first, LOG_TIME (kept at 1) next, LOG_DATE (7) last.
    EXPECT_EQ(columns[2].position, 0);
    // LOG_TIME has no key in the file and still takes its place between the other two.
    EXPECT_EQ(columns[1].position, 1);
    EXPECT_EQ(columns[0].position, 2);
}

struct LogGridCase
{
    const char* value; // nullptr: no key
    GridColumnLayout expected;
};

// A row is position, width, sort marker, visible, sort index, drop-down rows and drop-down width,
// then two more numbers. Each is judged alone, so a bad or missing one keeps its old value and the
// rest are still read.
TEST(LogGrid, ReadsNineNumbersAndKeepsWhatCannotBeRead)
{
    GridColumnLayout start;
    start.fieldName = "LOG_CALL";
    start.position = 0;
    start.width = 90;
    // Copies the start value and applies the change, so a case names just the fields that should
    // differ.
    auto with = [&](auto change) {
        GridColumnLayout c = start;
        change(c);
        return c;
    };
    // In "0,abc,1" the width stays 90 and the sort marker still becomes 1. A negative width and
    // one too large for an integer are refused the same way. An empty value acts like a missing
    // key.
    const std::vector<LogGridCase> cases {
        { nullptr, start },
        { "0,120,2,0,1,9,150,0,1", with([](GridColumnLayout& c) {
             c.width = 120;
             c.sortMarker = 2;
             c.visible = false;
             c.sortIndex = 1;
             c.dropDownRows = 9;
             c.dropDownWidth = 150;
         }) },
        { "0,abc,1", with([](GridColumnLayout& c) { c.sortMarker = 1; }) },
        { "0,-40,0,1,0,7,0,0,1", start },
        { "garbage", start },
        { "0,99999999999999999,0,0", with([](GridColumnLayout& c) { c.visible = false; }) },
        { "", start },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no key)");
        TempFolder folder;
        // The other key keeps the section present in the case where the grid key is missing.
        QByteArray file("[MainWindow]\r\nother=1\r\n");
        if (c.value)
            file += QByteArray("dbgLog.LOG_CALL=") + c.value + "\r\n";
        folder.put("a.ini", file);
        IniFile ini(folder.path("a.ini"));
        GridLayoutColumns columns { start };
        GridLayoutStore::readLogGrid(ini, "MainWindow", "dbgLog", columns);
        const auto& got = columns[0];
        const auto& want = c.expected;
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.sortMarker, want.sortMarker);
        EXPECT_EQ(got.visible, want.visible);
        EXPECT_EQ(got.sortIndex, want.sortIndex);
        EXPECT_EQ(got.dropDownRows, want.dropDownRows);
        EXPECT_EQ(got.dropDownWidth, want.dropDownWidth);
        EXPECT_EQ(got.linePosition, want.linePosition);
        EXPECT_EQ(got.lineHeight, want.lineHeight);
    }
}

// The store is neither restored nor given a window: writing a log grid depends on neither, unlike
// saving the form.
TEST(LogGrid, WrittenLayoutReadsBackTheSame)
{
    TempFolder folder;
    IniFile ini(folder.path("a.ini"));
    FormStore store(ini, "MainWindow", nullptr, 0);
    GridLayoutColumns columns = threeColumns();
    columns[0].position = 1;
    columns[1].position = 0;
    columns[1].visible = false;
    columns[2].dropDownWidth = 200;
    GridLayoutStore::writeLogGrid(store, "dbgLog", columns);
    // Starts from the unchanged layout, so the moved, hidden and widened columns must come from
    // the file.
    GridLayoutColumns back = threeColumns();
    GridLayoutStore::readLogGrid(ini, "MainWindow", "dbgLog", back);
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(back[i].position, columns[i].position);
        EXPECT_EQ(back[i].visible, columns[i].visible);
        EXPECT_EQ(back[i].dropDownWidth, columns[i].dropDownWidth);
    }
    // The keys follow the positions and not the vector: LOG_TIME was moved to 0, LOG_DATE to 1,
    // and LOG_CALL stayed at 2.
    EXPECT_EQ(ini.keyNames("MainWindow"),
        (QStringList { "dbgLog.LOG_TIME", "dbgLog.LOG_DATE", "dbgLog.LOG_CALL" }));
}

} // namespace
