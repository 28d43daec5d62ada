/*
 * Drives a FormStore with a fake window and an ini file in a temporary folder, and compares the
 * bytes it saves and the values it puts back. Properties are added first, then the store is
 * restored, then values change, then it is saved; a save with no restore before it writes much
 * less. The fixture's store works on plain maps in place of a dialog, and a Run opens the same
 * path afresh, so what it sees has passed through the file. The parameterised suites give a fresh
 * store one small file per case and look at the window or the values afterwards.
 */
#include "FormStore.h"
#include "FakeFormWindow.h"
#include "GridLayoutStore.h"
#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

namespace {

QByteArray bytes(const char* text) { return QByteArray(text); }

// The values of the options dialog, without the dialog.
struct OptionsValues
{
    // operator[] of a map adds an empty text or false for a name not seen before, so a field
    // nobody has set is saved as empty or FALSE.
    std::map<QString, QString> texts;
    std::map<QString, bool> checks;
    QStringList lines { "MainWindow" };

    // The order of these calls is the order of the keys in the saved file, which
    // kFirstStartOptions pins byte for byte. The callbacks hold this object's address, so it must
    // stay in place for as long as the store may call them.
    void bind(FormStore& store)
    {
        // The inner callbacks copy the name, because the reference ends with this call while the
        // store calls them later. The dot turns into an underscore in the file: leCall.Text is
        // stored as leCall_Text.
        auto text = [&](const QString& name) {
            store.addProperty(StoredProperty::textProperty(
                name + ".Text", [this, name] { return texts[name]; },
                [this, name](const QString& v) { texts[name] = v; }));
        };
        auto check = [&](const QString& name) {
            store.addProperty(StoredProperty::checkProperty(
                name + ".Checked", [this, name] { return checks[name]; },
                [this, name](bool v) { checks[name] = v; }));
        };
        text("leCall");
        text("leLocator");
        text("leAddress");
        check("cbSkipFilledField");
        text("leEquipment");
        text("leEmail");
        text("leCity");
        text("leCountry");
        text("leName");
        text("leZipCode");
        check("cbAutoIncrementNumber");
        check("cbCopyNumberAdd");
        // The list goes to a section of its own, [Options\MainWindow_Lines], so adding it between
        // two check boxes doesn't split the keys of [Options]: cbSWLMode_Checked still follows
        // cbCopyNumberAdd_Checked there.
        store.addProperty(StoredProperty::linesProperty(
            "MainWindow.Lines", [this] { return lines; },
            [this](const QStringList& v) { lines = v; }));
        check("cbSWLMode");
    }
};

// Each position is written twice, under a key with the screen size and under the plain key. The
// NormPos numbers are the edges of the fake window, not its size: 923 is 357 + 566 and 731 is 293
// + 438. Items come before their Count, and an empty line closes each section.
const char* const kFirstStartOptions = "[Options]\r\n"
                                       "FormVersion=0\r\n"
                                       "ShowCmd=1\r\n"
                                       "Flags=0\r\n"
                                       "PixelsPerInch=96\r\n"
                                       "MinMaxPos(1280x1024)=-1,-1,-1,-1\r\n"
                                       "MinMaxPos=-1,-1,-1,-1\r\n"
                                       "NormPos(1280x1024)=357,293,923,731\r\n"
                                       "NormPos=357,293,923,731\r\n"
                                       "leCall_Text=\r\n"
                                       "leLocator_Text=\r\n"
                                       "leAddress_Text=\r\n"
                                       "cbSkipFilledField_Checked=FALSE\r\n"
                                       "leEquipment_Text=\r\n"
                                       "leEmail_Text=\r\n"
                                       "leCity_Text=\r\n"
                                       "leCountry_Text=\r\n"
                                       "leName_Text=\r\n"
                                       "leZipCode_Text=\r\n"
                                       "cbAutoIncrementNumber_Checked=FALSE\r\n"
                                       "cbCopyNumberAdd_Checked=FALSE\r\n"
                                       "cbSWLMode_Checked=FALSE\r\n"
                                       "\r\n"
                                       "[Options\\MainWindow_Lines]\r\n"
                                       "Item0=MainWindow\r\n"
                                       "Count=1\r\n"
                                       "\r\n";

// The member order matters: the ini file needs the folder's path, and the store needs the ini file
// and the window. The store is built last and destroyed first, so what it was given outlives it.
class OptionsStore : public ::testing::Test
{
protected:
    TempFolder folder;
    IniFile ini { folder.path("Scriblog.ini") };
    FakeFormWindow window;
    OptionsValues values;
    FormStore store { ini, "Options", &window,
        FormStore::StoreWindowState | FormStore::StoreLocation };

    void SetUp() override { values.bind(store); }

    // A later run of the program over the same file.
    struct Run
    {
        // Declared in the order of use, because members are built in this order whatever the
        // initialiser list says. The names hide those of the fixture, so each Run has its own file
        // object, window and values.
        IniFile ini;
        FakeFormWindow window;
        OptionsValues values;
        FormStore store;
        explicit Run(const QString& path)
            : ini(path)
            , store(ini, "Options", &window, FormStore::StoreWindowState | FormStore::StoreLocation)
        {
            // The properties must be there before the restore, which fills only what has been
            // added.
            values.bind(store);
            store.RestoreFormPlacement();
        }
    };
};

// With no file present the restore changes nothing in the ini object, not even by creating the
// section, but it still counts as a restore. That is what lets the following save write the
// placement and all values.
TEST_F(OptionsStore, FirstStartFileOfTheHiddenDialog)
{
    store.RestoreFormPlacement();
    EXPECT_FALSE(ini.hasSection("Options"));
    EXPECT_TRUE(store.isRestored());
    EXPECT_FALSE(store.isSaved());
    store.SaveFormPlacement();
    EXPECT_TRUE(store.isSaved());
    EXPECT_EQ(folder.take("Scriblog.ini"), bytes(kFirstStartOptions));
}

// Until a restore has run, a save writes FormVersion and neither placement nor values, so values
// that were never loaded can't replace stored ones. The call sign set here therefore doesn't reach
// the file.
TEST_F(OptionsStore, SaveBeforeAnyRestoreWritesOnlyTheVersion)
{
    values.texts["leCall"] = "UA1ABC";
    store.SaveFormPlacement();
    EXPECT_EQ(folder.take("Scriblog.ini"), bytes("[Options]\r\nFormVersion=0\r\n\r\n"));
}

// Spaces survive the save and are dropped by the restore: " Ivan" stands in the file with its
// space and arrives in the next run as "Ivan".
TEST_F(OptionsStore, SavedValuesComeBackInTheNextRunTrimmed)
{
    store.RestoreFormPlacement();
    values.texts["leName"] = " Ivan";
    values.texts["leCall"] = "UA1ABC";
    values.checks["cbSWLMode"] = true;
    store.SaveFormPlacement();
    // Checked in the file itself, to show that the trimming belongs to reading and not to writing.
    EXPECT_NE(folder.take("Scriblog.ini").indexOf("leName_Text= Ivan\r\n"), -1);
    EXPECT_NE(folder.take("Scriblog.ini").indexOf("cbSWLMode_Checked=TRUE\r\n"), -1);

    Run next(folder.path("Scriblog.ini"));
    EXPECT_EQ(next.values.texts["leName"], QString("Ivan"));
    EXPECT_EQ(next.values.texts["leCall"], QString("UA1ABC"));
    EXPECT_TRUE(next.values.checks["cbSWLMode"]);
    EXPECT_FALSE(next.values.checks["cbCopyNumberAdd"]);
    // The stored place applies: the dialog no longer centres itself.
    EXPECT_FALSE(next.window.positionsItself);
    // The fake window also starts at 357, so it is the flag above that tells a restored place from
    // an untouched one.
    EXPECT_EQ(next.window.current.left, 357);
}

// A negative version makes the restore skip the whole content. ShowCmd=3 would otherwise maximise
// the window and NormPos would move it, yet no placement is set, and the store still reports
// itself as restored.
TEST_F(OptionsStore, NegativeFormVersionKeepsEveryInitialValue)
{
    folder.put("Scriblog.ini",
        bytes("[Options]\r\nFormVersion=-1\r\nShowCmd=3\r\nNormPos=1,2,567,440\r\n"
              "leCall_Text=UA1ABC\r\ncbSWLMode_Checked=TRUE\r\n"));
    Run next(folder.path("Scriblog.ini"));
    // A null QString equals an empty one, so this holds whether or not the field was ever set.
    EXPECT_EQ(next.values.texts["leCall"], QString());
    EXPECT_FALSE(next.values.checks["cbSWLMode"]);
    EXPECT_EQ(next.window.placementsSet, 0);
    EXPECT_EQ(next.window.state, WindowPlacement::Normal);
    EXPECT_TRUE(next.store.isRestored());
}

// After a restore that skipped the values, a save must not write the initial ones over them. The
// hold lasts through further restores and saves and ends with confirmValues.
TEST_F(OptionsStore, NegativeFormVersionLeavesTheStoredValuesUntilTheyAreConfirmed)
{
    const QByteArray stored("[Options]\r\nFormVersion=-1\r\nNormPos=1,2,567,440\r\n"
                            "leCall_Text=UA1ABC\r\ncbSWLMode_Checked=TRUE\r\n");
    folder.put("Scriblog.ini", stored);
    {
        // The block ends this run before the file is compared, so a write made while its objects
        // are destroyed would show as well.
        Run next(folder.path("Scriblog.ini"));
        // The values stay at their initial state; the save at exit leaves the file alone.
        next.store.SaveFormPlacement();
        // A second round on the same store must not lift the hold, though by then it has been both
        // restored and saved.
        next.store.RestoreFormPlacement();
        next.store.SaveFormPlacement();
        EXPECT_TRUE(next.store.isSaved());
    }
    // Any rewrite would show even with equal values, since the ini writer closes a section with an
    // empty line and this content has none.
    EXPECT_EQ(folder.take("Scriblog.ini"), stored);

    Run confirmed(folder.path("Scriblog.ini"));
    confirmed.values.texts["leCall"] = "R1A";
    // From here on the values in memory count as the wanted ones, so the next save writes them all
    // and replaces the version -1 by 0.
    confirmed.store.confirmValues();
    confirmed.store.SaveFormPlacement();
    const QByteArray file = folder.take("Scriblog.ini");
    EXPECT_TRUE(file.startsWith("[Options]\r\nFormVersion=0\r\n")) << file.toStdString();
    EXPECT_NE(file.indexOf("leCall_Text=R1A\r\n"), -1);
    // The stored TRUE was skipped on reading, so the box is still at its initial false, and that
    // is what gets confirmed.
    EXPECT_NE(file.indexOf("cbSWLMode_Checked=FALSE\r\n"), -1);
}

// Takes a snapshot of the properties and puts it back without a restore or a save, as for undoing
// edits. The list must go back to a store with the same properties in the same order. A text, a
// list and a check are changed, so a value landing on the wrong property would be noticed.
TEST_F(OptionsStore, PropertyValuesArePutBackInListOrder)
{
    values.texts["leCall"] = "UA1ABC";
    values.checks["cbSWLMode"] = true;
    values.lines = QStringList { "one", "two" };
    const QVariantList opened = store.propertyValues();
    values.texts["leCall"] = "R1A";
    values.texts["leName"] = "Ivan";
    values.checks["cbSWLMode"] = false;
    values.lines = QStringList { "three" };
    store.setPropertyValues(opened);
    EXPECT_EQ(values.texts["leCall"], QString("UA1ABC"));
    // The name was empty when the snapshot was taken, so putting back must clear it and not just
    // skip it.
    EXPECT_EQ(values.texts["leName"], QString());
    EXPECT_TRUE(values.checks["cbSWLMode"]);
    EXPECT_EQ(values.lines, (QStringList { "one", "two" }));
}

// The answer is an optional, so "not readable" stays apart from false: a caller can leave the box
// alone for the first and clear it for the second.
TEST(FormStoreCheck, ValueFormsOfACheckBox)
{
    struct Case
    {
        const char* text;
        std::optional<bool> expected;
    };
    // Words count in either case and with spaces around them, y and n stand for yes and no, and an
    // integer is true unless it is 0, so -5 is true. "1.0" is no integer and "on" is not among the
    // words, so both give no value.
    const std::vector<Case> cases { { "TRUE", true }, { "yes", true }, { "y", true }, { "Y", true },
        { "FALSE", false }, { "no", false }, { "n", false }, { "1", true }, { "0", false },
        { "-5", true }, { " true ", true }, { "maybe", std::nullopt }, { "", std::nullopt },
        { "1.0", std::nullopt }, { "on", std::nullopt } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormStore::parseCheck(QString::fromUtf8(c.text)), c.expected);
    }
}

// One unreadable check value must not stop the restore: the keys after it are still read. The file
// has no FormVersion either, which doesn't hold back the values as a negative one does.
TEST_F(OptionsStore, UnknownCheckValueLeavesTheBoxAndTheOtherValuesAreRead)
{
    folder.put("Scriblog.ini",
        bytes("[Options]\r\ncbSWLMode_Checked=maybe\r\ncbSkipFilledField_Checked=yes\r\n"
              "leCall_Text=R3A\r\n"));
    Run next(folder.path("Scriblog.ini"));
    EXPECT_FALSE(next.values.checks["cbSWLMode"]);
    EXPECT_TRUE(next.values.checks["cbSkipFilledField"]);
    EXPECT_EQ(next.values.texts["leCall"], QString("R3A"));
}

struct ShowCmdCase
{
    const char* value; // nullptr: no key
    WindowPlacement::ShowCmd expected;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as the
// struct. Streaming a null char pointer is undefined, hence the text for a missing key.
void PrintTo(const ShowCmdCase& c, std::ostream* out)
{
    *out << "ShowCmd=" << (c.value ? c.value : "(none)");
}

class ShowCmdMapping : public ::testing::TestWithParam<ShowCmdCase>
{
};

// The result is a state in every case: even without the key the window goes from Maximized to
// Normal and doesn't keep what it had.
TEST_P(ShowCmdMapping, SetsTheWindowState)
{
    TempFolder folder;
    QByteArray file("[Options]\r\n");
    // The section is there in any case, so the null value tests a missing key and not a missing
    // section.
    if (GetParam().value)
        file += QByteArray("ShowCmd=") + GetParam().value + "\r\n";
    folder.put("a.ini", file);
    IniFile ini(folder.path("a.ini"));
    FakeFormWindow window;
    window.state = WindowPlacement::Maximized; // so that "normal" is visible as a change
    FormStore store(ini, "Options", &window, FormStore::StoreWindowState);
    store.RestoreFormPlacement();
    EXPECT_EQ(window.state, GetParam().expected);
}

// 2, 6 and 7 minimise, 3 maximises, and the rest give a normal window, including 0, 4 and text
// that is no number. The whole value must be a number: "3x" is not taken as 3.
INSTANTIATE_TEST_SUITE_P(Values,
    ShowCmdMapping,
    ::testing::Values(ShowCmdCase { "1", WindowPlacement::Normal },
        ShowCmdCase { "5", WindowPlacement::Normal },
        ShowCmdCase { "9", WindowPlacement::Normal },
        ShowCmdCase { "2", WindowPlacement::Minimized },
        ShowCmdCase { "6", WindowPlacement::Minimized },
        ShowCmdCase { "7", WindowPlacement::Minimized },
        ShowCmdCase { "3", WindowPlacement::Maximized },
        ShowCmdCase { "0", WindowPlacement::Normal },
        ShowCmdCase { "4", WindowPlacement::Normal },
        ShowCmdCase { "x", WindowPlacement::Normal },
        ShowCmdCase { "3x", WindowPlacement::Normal },
        ShowCmdCase { nullptr, WindowPlacement::Normal }),
    [](const ::testing::TestParamInfo<ShowCmdCase>& info) {
        // A std::string can't be built from a null pointer, so the missing key gets a word of its
        // own.
        std::string name = info.param.value ? info.param.value : "absent";
        for (char& ch : name) {
            // GoogleTest wants letters, digits and underscores in these names. The cast is needed
            // because isalnum is undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return "ShowCmd_" + name;
    });

// The last four numbers are the edges expected after the restore. Where the placement is refused
// they are those the fake window starts with.
struct PlacementCase
{
    const char* name;
    const char* file;
    int parts;
    bool applied;
    int left, top, right, bottom;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

// A position is looked up under the key with the current screen size first, wherever it stands in
// the file, and then under the plain key. A key for another screen size is passed over: with
// 1024x768 stored and 1280x1024 in use, the plain 1,1,101,101 applies.
class PlacementRestore : public ::testing::TestWithParam<PlacementCase>
{
};

// The fake window stands at 357,293 and is 566 by 438; the screen is 1280 by 1024 at 96 ppi.
TEST_P(PlacementRestore, ReadsPositionsAsTheRulesSay)
{
    const PlacementCase& c = GetParam();
    TempFolder folder;
    folder.put("a.ini", bytes(c.file));
    IniFile ini(folder.path("a.ini"));
    FakeFormWindow window;
    FormStore store(ini, "F", &window, c.parts);
    store.RestoreFormPlacement();
    // Counting the calls shows that the position is set in one step, and not at all when the
    // stored one is refused.
    EXPECT_EQ(window.placementsSet, c.applied ? 1 : 0);
    EXPECT_EQ(window.positionsItself, !c.applied);
    EXPECT_EQ(window.current.left, c.left);
    EXPECT_EQ(window.current.top, c.top);
    EXPECT_EQ(window.current.right, c.right);
    EXPECT_EQ(window.current.bottom, c.bottom);
}

// Without StoreSize only the left and top edges are taken from the file and the window keeps its
// width and height.
constexpr int kLoc = FormStore::StoreLocation;
constexpr int kAll = FormStore::StoreLocation | FormStore::StoreSize | FormStore::StoreWindowState;

// Location only: left 10 and top 20 give right 10 + 566 = 576 and bottom 20 + 438 = 458, whatever
// the file says of them. With the size stored, an edge that can't be read falls back in the same
// way, so "NormPos=10" keeps top 293 and gets right 576 and bottom 731. A number too large to hold
// counts as unreadable. Another PixelsPerInch, or a left edge not before the right one, refuses
// the whole position.
INSTANTIATE_TEST_SUITE_P(Cases,
    PlacementRestore,
    ::testing::Values(PlacementCase { "location only keeps the size",
                          "[F]\r\nNormPos=10,20,30,40\r\n", kLoc, true, 10, 20, 576, 458 },
        PlacementCase { "size moves with the left", "[F]\r\nNormPos=10,20,110,220\r\n", kAll, true,
            10, 20, 110, 220 },
        PlacementCase { "screen suffix first",
            "[F]\r\nNormPos=1,1,101,101\r\nNormPos(1280x1024)=5,6,105,206\r\n", kAll, true, 5, 6,
            105, 206 },
        PlacementCase { "other screen size uses the plain key",
            "[F]\r\nNormPos(1024x768)=5,6,105,206\r\nNormPos=1,1,101,101\r\n", kAll, true, 1, 1,
            101, 101 },
        PlacementCase { "other pixels per inch",
            "[F]\r\nPixelsPerInch=120\r\nNormPos=1,1,101,101\r\n", kAll, false, 357, 293, 923,
            731 },
        PlacementCase { "unreadable pixels per inch counts as absent",
            "[F]\r\nPixelsPerInch=abc\r\nNormPos=1,1,101,101\r\n", kAll, true, 1, 1, 101, 101 },
        PlacementCase { "left not before right", "[F]\r\nNormPos=500,1,400,101\r\n", kAll, false,
            357, 293, 923, 731 },
        PlacementCase { "non-number left and top keep the current ones",
            "[F]\r\nNormPos=x,y,100,200\r\n", kLoc, true, 357, 293, 923, 731 },
        PlacementCase { "non-number right keeps the width", "[F]\r\nNormPos=10,20,x,y\r\n", kAll,
            true, 10, 20, 576, 458 },
        PlacementCase { "missing items", "[F]\r\nNormPos=10\r\n", kAll, true, 10, 293, 576, 731 },
        PlacementCase { "no position keys", "[F]\r\nFlags=0\r\nPixelsPerInch=96\r\n", kAll, false,
            357, 293, 923, 731 },
        PlacementCase { "huge value", "[F]\r\nNormPos=10,20,99999999999999999999,40\r\n", kAll,
            true, 10, 20, 576, 40 }),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        // The names double as test names: "missing items" becomes missing_items. Two names that
        // differ only in punctuation would collide.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

// The min and max positions apply even though the file has no NormPos. An item that can't be read
// becomes 0 here, so "x,4" gives (0, 4), while an unreadable edge in NormPos keeps the current
// value.
TEST(FormStorePlacement, MinMaxPositionsByStoredParts)
{
    TempFolder folder;
    folder.put("a.ini", bytes("[F]\r\nMinMaxPos=1,2,x,4\r\nFlags=2\r\n"));
    IniFile ini(folder.path("a.ini"));
    FakeFormWindow window;
    FormStore store(ini, "F", &window, kAll);
    store.RestoreFormPlacement();
    EXPECT_EQ(window.current.minPosition, QPoint(1, 2));
    EXPECT_EQ(window.current.maxPosition, QPoint(0, 4));
    EXPECT_EQ(window.current.flags, 2);

    // A fresh window, so nothing set by the first store can show. With location only, the min
    // position is read and the max position stays at (-1, -1).
    FakeFormWindow locationOnly;
    FormStore second(ini, "F", &locationOnly, kLoc);
    second.RestoreFormPlacement();
    EXPECT_EQ(locationOnly.current.minPosition, QPoint(1, 2));
    EXPECT_EQ(locationOnly.current.maxPosition, QPoint(-1, -1));
}

// Writing one line over three must remove Item1 and Item2, not only lower the Count. Keys the
// store doesn't own, such as x, stay where they are, and FormVersion is added after them.
TEST(FormStoreLines, ShorterListDeletesTheLinesLeftFromBefore)
{
    TempFolder folder;
    folder.put("a.ini",
        bytes("[Options]\r\nx=1\r\n[Options\\MainWindow_Lines]\r\nItem0=a\r\nItem1=b\r\nItem2=c\r\n"
              "Count=3\r\n"));
    IniFile ini(folder.path("a.ini"));
    QStringList lines;
    // A store without a window handles properties only, so the saved file has no placement keys.
    FormStore store(ini, "Options", nullptr, 0);
    store.addProperty(StoredProperty::linesProperty(
        "MainWindow.Lines", [&] { return lines; }, [&](const QStringList& v) { lines = v; }));
    // Needed before the save, which would otherwise write the version alone and leave the old
    // lines.
    store.RestoreFormPlacement();
    EXPECT_EQ(lines, (QStringList { "a", "b", "c" }));
    lines = QStringList { "MainWindow" };
    store.SaveFormPlacement();
    EXPECT_EQ(folder.take("a.ini"),
        bytes("[Options]\r\nx=1\r\nFormVersion=0\r\n\r\n"
              "[Options\\MainWindow_Lines]\r\nItem0=MainWindow\r\nCount=1\r\n\r\n"));
}

// A Count that is no number or is negative leaves the list as it was. A huge one must not build a
// list of that length: with Item0 and Count in the section, 2000000000 gives two lines, "a" and an
// empty one for the missing Item1. Items are trimmed like other texts.
TEST(FormStoreLines, UnreadableOrOversizedCount)
{
    struct Case
    {
        const char* file;
        QStringList expected;
    };
    const std::vector<Case> cases {
        { "[O\\L_Lines]\r\nItem0=a\r\nCount=x\r\n", { "unchanged" } },
        { "[O\\L_Lines]\r\nItem0=a\r\nCount=-2\r\n", { "unchanged" } },
        { "[O\\L_Lines]\r\nItem0=a\r\nCount=2000000000\r\n", { "a", "" } },
        { "[O\\L_Lines]\r\nItem0= a \r\nItem1=b\r\nCount=2\r\n", { "a", "b" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder;
        folder.put("a.ini", bytes(c.file));
        IniFile ini(folder.path("a.ini"));
        // A starting value no file contains, so a list left alone differs from one that was set to
        // empty.
        QStringList lines { "unchanged" };
        FormStore store(ini, "O", nullptr, 0);
        store.addProperty(StoredProperty::linesProperty(
            "L.Lines", [&] { return lines; }, [&](const QStringList& v) { lines = v; }));
        store.RestoreFormPlacement();
        EXPECT_EQ(lines, c.expected);
    }
}

} // namespace
