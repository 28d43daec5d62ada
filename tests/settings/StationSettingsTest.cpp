/*
 * Writes an [Options] section by hand and checks what StationSettings::read makes of it: text
 * fields, the accepted spellings of a switch, and the cases where the initial values must stay.
 * Empty text and switches that are off are those initial values, so a field that was not read
 * looks the same as one that is empty.
 */
#include "StationSettings.h"

#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The station data the dialog would show for a section "Options" as written.
StationData readFrom(const TempFolder& folder, const QByteArray& options)
{
    folder.put(QStringLiteral("Scriblog.ini"), "[Options]\r\n" + options);
    IniFile ini(folder.path(QStringLiteral("Scriblog.ini")));
    return StationSettings::read(ini);
}

} // namespace

TEST(StationSettings, ReadsEveryFieldUnderTheDialogsKeysWithoutSurroundingBlanks)
{
    TempFolder folder;
    // The call has blanks on both sides, which must be gone from the result. The four switches use
    // four spellings of "on": TRUE, yes, 1 and y.
    const StationData d = readFrom(folder,
        "leCall_Text=  UA3ABC \r\nleLocator_Text=KO85SS\r\nleAddress_Text=Main street 1\r\n"
        "leEquipment_Text=IC-7300, 100 W\r\nleEmail_Text=op@example.org\r\n"
        "leCity_Text=Moscow\r\nleCountry_Text=Russia\r\nleName_Text=Ivan\r\n"
        "leZipCode_Text=101000\r\ncbSkipFilledField_Checked=TRUE\r\n"
        "cbAutoIncrementNumber_Checked=yes\r\ncbCopyNumberAdd_Checked=1\r\n"
        "cbSWLMode_Checked=y\r\n");
    EXPECT_EQ(d.call, QStringLiteral("UA3ABC"));
    EXPECT_EQ(d.locator, QStringLiteral("KO85SS"));
    EXPECT_EQ(d.address, QStringLiteral("Main street 1"));
    EXPECT_EQ(d.equipment, QStringLiteral("IC-7300, 100 W"));
    EXPECT_EQ(d.email, QStringLiteral("op@example.org"));
    EXPECT_EQ(d.city, QStringLiteral("Moscow"));
    EXPECT_EQ(d.country, QStringLiteral("Russia"));
    EXPECT_EQ(d.name, QStringLiteral("Ivan"));
    EXPECT_EQ(d.zipCode, QStringLiteral("101000"));
    EXPECT_TRUE(d.skipFilledField);
    EXPECT_TRUE(d.autoIncrementNumber);
    EXPECT_TRUE(d.copyNumberAdd);
    EXPECT_TRUE(d.swlMode);
}

TEST(StationSettings, SwitchValuesFollowTheDialogsRules)
{
    // Letter case does not matter, and a number is on when it is not zero, so -3 counts as on. An
    // empty value leaves the switch off.
    const std::pair<const char*, bool> cases[] = {
        { "TRUE", true },
        { "yes", true },
        { "Y", true },
        { "1", true },
        { "-3", true },
        { "FALSE", false },
        { "no", false },
        { "n", false },
        { "0", false },
        { "maybe", false }, // leaves the switch as it was: off
        { "", false },
    };
    TempFolder folder;
    for (const auto& [value, on] : cases)
        EXPECT_EQ(readFrom(folder, QByteArray("cbSWLMode_Checked=") + value + "\r\n").swlMode, on)
            << value;
}

TEST(StationSettings, ANegativeFormVersionOrNoFileKeepsEveryInitialValue)
{
    // The two halves reach the same result by different ways: a file whose values are passed over,
    // and no file at all.
    TempFolder folder;
    // The call and the switch are present and well formed; it is FormVersion=-1 that makes the
    // reader leave them out.
    const StationData kept
        = readFrom(folder, "FormVersion=-1\r\nleCall_Text=UA3ABC\r\ncbSWLMode_Checked=TRUE\r\n");
    EXPECT_TRUE(kept.call.isEmpty());
    EXPECT_FALSE(kept.swlMode);

    // Opening a path that does not exist is allowed: reading from it gives the initial values.
    IniFile missing(folder.path(QStringLiteral("nothing.ini")));
    const StationData none = StationSettings::read(missing);
    EXPECT_TRUE(none.call.isEmpty() && none.locator.isEmpty() && none.email.isEmpty());
    EXPECT_FALSE(
        none.skipFilledField || none.autoIncrementNumber || none.copyNumberAdd || none.swlMode);
    // Reading writes nothing.
    EXPECT_FALSE(folder.exists(QStringLiteral("nothing.ini")));
}
