/*
 * Feeds damaged settings files to IniFile, FormStore and GridLayoutStore and checks that the
 * readable values still arrive and that the form can be saved afterwards. Each table row is
 * written to a temporary folder, loaded through a store bound to local variables and a
 * FakeFormWindow, compared with what should survive, then saved and read again from disk. A
 * separate test covers the folder: a missing one is created, and one that can't be created is
 * reported through lastWriteFailed.
 */
#include "FakeFormWindow.h"
#include "FormStore.h"
#include "GridLayoutStore.h"
#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct BadFile
{
    const char* name;
    QByteArray content;
    // What must still be read from it.
    QString call;
    bool swl;
    bool placed;
};

QByteArray withBinary()
{
    QByteArray b("[Options]\r\nleCall_Text=UA1ABC\r\n");
    // The length is given because the piece contains zero bytes, at which a plain C string would
    // end: 5 bytes, "garbage", then zero, "=", zero, CR and LF make 17.
    b += QByteArray("\x00\x01\xFF\xFE\x80garbage\x00=\x00\r\n", 17);
    b += "cbSWLMode_Checked=1\r\n";
    return b;
}

QByteArray huge()
{
    QByteArray b("[Options]\r\nleCall_Text=");
    b += QByteArray(2 * 1024 * 1024, 'A');
    // "Y" has to count as checked, and the last number of NormPos is too large for any built-in
    // integer type, yet loading must go on and still place the window.
    b += "\r\ncbSWLMode_Checked=Y\r\nNormPos=1,2,3,999999999999999999999999\r\n";
    return b;
}

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class BadSettingsFile : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(BadSettingsFile, LoadsUsesWhatItCanAndKeepsRunning)
{
    const BadFile& c = GetParam();
    TempFolder folder;
    folder.put("Scriblog.ini", c.content);
    IniFile ini(folder.path("Scriblog.ini"));
    FakeFormWindow window;
    QString call;
    bool swl = false;
    FormStore store(
        ini, "Options", &window, FormStore::StoreWindowState | FormStore::StoreLocation);
    // The lambdas hold references to call and swl, so both are declared before the store and
    // outlive it. The property is named with a dot, but its key in the file is "leCall_Text".
    store.addProperty(StoredProperty::textProperty(
        "leCall.Text", [&] { return call; }, [&](const QString& v) { call = v; }));
    store.addProperty(StoredProperty::checkProperty(
        "cbSWLMode.Checked", [&] { return swl; }, [&](bool v) { swl = v; }));
    // The grid's values are not checked; reading must merely survive, above all in the row where
    // the LOG_CALL entry is nothing but commas.
    GridLayoutColumns grid(1);
    grid[0].fieldName = "LOG_CALL";
    GridLayoutStore::readLogGrid(ini, "MainWindow", "dbgLog", grid);
    store.RestoreFormPlacement();

    // For the huge value only the length is compared, so that a failure does not print two million
    // characters.
    if (c.call.size() > 100)
        EXPECT_EQ(call.size(), c.call.size());
    else
        EXPECT_EQ(call, c.call);
    EXPECT_EQ(swl, c.swl);
    // The table expects one placement just for the rows that have a NormPos line, even where its
    // numbers can't be read.
    EXPECT_EQ(window.placementsSet, c.placed ? 1 : 0);

    // And it can be saved again.
    store.SaveFormPlacement();
    EXPECT_FALSE(ini.lastWriteFailed());
    // A second IniFile reads what reached the disk, not what the first one remembers. The check
    // box is saved in one spelling however it was read: "Y" comes back as TRUE, "maybe" as FALSE.
    IniFile again(folder.path("Scriblog.ini"));
    EXPECT_EQ(
        again.readString("Options", "cbSWLMode_Checked"), swl ? QString("TRUE") : QString("FALSE"));
}

// A key counts only in its own section. In "garbage lines" the "[]" header ends Options, and
// "[Options\\Other]" is a different section, so the check box stays off in both rows.
INSTANTIATE_TEST_SUITE_P(Table,
    BadSettingsFile,
    ::testing::Values(
        BadFile { "garbage lines",
            QByteArray("nonsense\r\n=\r\n[\r\n]\r\n[Options]\r\n==\r\nno equals sign\r\n"
                       "leCall_Text=R1A\r\n[]\r\ncbSWLMode_Checked=TRUE\r\n"),
            "R1A", false, false },
        BadFile { "unknown sections",
            QByteArray("[Whatever]\r\nleCall_Text=NO\r\n[Options]\r\nleCall_Text=R2A\r\n"
                       "[Options\\Other]\r\ncbSWLMode_Checked=TRUE\r\n"),
            "R2A", false, false },
        BadFile { "non-numeric positions",
            QByteArray("[Options]\r\nNormPos=a,b,c,d\r\nMinMaxPos=,,,\r\nFlags=q\r\n"
                       "PixelsPerInch=?\r\nleCall_Text=R3A\r\n"),
            "R3A", false, true },
        BadFile { "a huge value", huge(), QString(2 * 1024 * 1024, u'A'), true, true },
        BadFile { "check box maybe", QByteArray("[Options]\r\ncbSWLMode_Checked=maybe\r\n"), "",
            false, false },
        BadFile { "ShowCmd x", QByteArray("[Options]\r\nShowCmd=x\r\nleCall_Text=R4A\r\n"), "R4A",
            false, false },
        BadFile { "binary bytes", withBinary(), "UA1ABC", true, false },
        BadFile { "empty file", QByteArray(), "", false, false },
        BadFile { "dbgLog keys of garbage",
            QByteArray("[MainWindow]\r\ndbgLog.LOG_CALL=,,,,,,,,,,,,\r\n[Options]\r\n"
                       "leCall_Text=R5A\r\n"),
            "R5A", false, false }),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        std::string name = info.param.name;
        // Spaces are not allowed in case names: "garbage lines" is listed as "garbage_lines".
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(BadSettingsFolder, MissingFolderIsCreatedAndUnwritableOneIsDropped)
{
    TempFolder folder;
    IniFile created(folder.path("new/folder/Scriblog.ini"));
    FakeFormWindow window;
    FormStore store(created, "Options", &window, FormStore::StoreLocation);
    store.RestoreFormPlacement();
    store.SaveFormPlacement();
    EXPECT_TRUE(folder.exists("new/folder/Scriblog.ini"));

    // "blocker" is a plain file, so no folder can exist under that name and the write fails
    // whatever rights the user has.
    folder.put("blocker", QByteArray("x"));
    IniFile blocked(folder.path("blocker/Scriblog.ini"));
    FormStore failing(blocked, "Options", &window, FormStore::StoreLocation);
    failing.RestoreFormPlacement();
    failing.SaveFormPlacement();
    EXPECT_TRUE(blocked.lastWriteFailed());
    // The value stays readable from memory although it could not be written to disk.
    EXPECT_EQ(blocked.readString("Options", "FormVersion"), QString("0"));
}

} // namespace
