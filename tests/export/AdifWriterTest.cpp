/*
 * Checks the ADIF export at two levels: whole logs go through AdifWriter::write into a byte sink
 * and are compared byte for byte, while single records go through recordTags and are compared as
 * text, before they become bytes. The lengths inside the expected tags are written out by hand, so
 * a wrong count shows up as a mismatch. The regional settings are passed in with each call, which
 * lets one record be written under several date orders.
 */
#include "AdifWriter.h"
#include "CodePage.h"
#include "ExportTestSupport.h"
#include "QsoSource.h"
#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::at;
using ExportTest::record;

RegionalSettings dayMonthYear()
{
    RegionalSettings rs;
    rs.dateOrder = RegionalSettings::DateOrder::DayMonthYear;
    rs.dateSeparator = u'.';
    rs.timeSeparator = u':';
    return rs;
}

QByteArray writeLog(const std::vector<QsoRecord>& records, const RegionalSettings& rs)
{
    ByteArraySink sink;
    AdifWriter::write(sink, SpanQsoSource(records), CodePage("windows-1251"), rs);
    return sink.bytes();
}

// A small log: a Cyrillic county, an identifier that is never written, a band without an ADIF
// name, a county that holds the empty text, fields that were never filled.
std::vector<QsoRecord> smallLog()
{
    QsoRecord first = record({ { Field::Call, "UA3ABC" }, { Field::RstRcvd, "599" },
        { Field::RstSent, "599" }, { Field::GridSquare, "KO85TS" }, { Field::Band, "144" },
        { Field::Mode, "CW" }, { Field::Time, "09:05" }, { Field::Cnty, "Тула" },
        { Field::NumberSent, "001" }, { Field::NumberRcvd, "012" }, { Field::MyCall, "RA3XYZ" } });
    first.setInteger(Field::Id, 1);
    // QsoDate holds the day and the clock time in one value, while Date holds the same day at
    // midnight; the Time text, 09:05, agrees with the first.
    first.setDateTime(Field::QsoDate, at(2010, 12, 13, 9, 5));
    first.setDateTime(Field::Date, at(2010, 12, 13, 0, 0));

    QsoRecord second
        = record({ { Field::Call, "R3A/P" }, { Field::RstRcvd, "59" }, { Field::RstSent, "57" },
            { Field::Band, "433" }, { Field::Mode, "SSB" }, { Field::Time, "23:59" },
            { Field::Cnty, "" }, { Field::NumberSent, "002" }, { Field::NumberRcvd, "1234" },
            { Field::NumberAddSent, "MO" }, { Field::NumberAddRcvd, "" } });
    second.setInteger(Field::Id, 2);
    second.setDateTime(Field::QsoDate, at(2011, 1, 1, 23, 59));
    second.setDateTime(Field::Date, at(2011, 1, 1, 0, 0));

    QsoRecord third = record({ { Field::Call, "DL1ABC" }, { Field::Band, "1.8" } });
    return { first, second, third };
}

TEST(AdifWriter, SmallLogMatchesTheGoldenFile)
{
    const QByteArray expected = TestFiles::readBytes(ExportTest::fixture("small_log.adi"));
    // Without this check an empty fixture would equal an export that wrote nothing, and the test
    // would pass.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(writeLog(smallLog(), dayMonthYear()), expected);
}

TEST(AdifWriter, EmptyLogGivesTheSixHeaderLines)
{
    // The empty line after the version comment counts as one of the six.
    EXPECT_EQ(writeLog({}, dayMonthYear()),
        QByteArray("# Scriblog Ver 1.0\r\n\r\n<PROGRAMID:8>Scriblog\r\n<PROGRAMVERSION:4>1.00\r\n"
                   "<ADIF_VER:4>2.00\r\n<EOH>\r\n"));
}

TEST(AdifWriter, LengthsCountCharactersBeforeTheyBecomeQuestionMarks)
{
    // A character outside the basic plane is one character and one "?".
    const QsoRecord r = record({ { Field::Cnty, "Ёлки😀" }, { Field::Call, "Ä1B" } });
    // The county is four letters and one emoji: five characters, though QString stores the emoji
    // as two units and so has a size of 6. CALL comes first although the record was given Cnty
    // first.
    EXPECT_EQ(
        AdifWriter::recordTags(r, dayMonthYear()), QString::fromUtf8("<CALL:3>Ä1B<CNTY:5>Ёлки😀"));
    const QByteArray bytes = writeLog({ r }, dayMonthYear());
    EXPECT_TRUE(bytes.endsWith("<CALL:3>?1B<CNTY:5>?????"
                               "<EOR>\r\n"));
}

TEST(AdifWriter, DateFieldUsesTheRegionalShortDate)
{
    QsoRecord r;
    // Day 13 cannot be read as a month, so a swapped order cannot pass unseen. The length of 10
    // includes both separators.
    r.setDateTime(Field::Date, at(2010, 12, 13, 0, 0));
    RegionalSettings us = dayMonthYear();
    us.dateOrder = RegionalSettings::DateOrder::MonthDayYear;
    us.dateSeparator = u'/';
    EXPECT_EQ(AdifWriter::recordTags(r, us), QStringLiteral("<DATE:10>12/13/2010"));
    RegionalSettings iso = dayMonthYear();
    iso.dateOrder = RegionalSettings::DateOrder::YearMonthDay;
    iso.dateSeparator = u'-';
    EXPECT_EQ(AdifWriter::recordTags(r, iso), QStringLiteral("<DATE:10>2010-12-13"));
}

TEST(AdifWriter, QsoDateAndTimeComeFromOneValue)
{
    // Day number 0 is 1899-12-30, and 1900-03-01 is day 61 because 1900 had no February 29, while
    // 1600 had one. Years 1000 and 9999 are the edges of the four-digit range; 999 lies outside it
    // and is padded to 0999.
    struct Case
    {
        DateTime when;
        const char* tags;
    };
    // The years of four digits are written from the day number; the others as QDate writes
    // them.
    const Case cases[] = {
        { at(2010, 12, 13, 9, 5), "<QSO_DATE:8>20101213<TIME_ON:4>0905" },
        { DateTime(0.0), "<QSO_DATE:8>18991230<TIME_ON:4>0000" },
        { at(1600, 2, 29, 23, 59), "<QSO_DATE:8>16000229<TIME_ON:4>2359" },
        { at(1900, 3, 1, 0, 1), "<QSO_DATE:8>19000301<TIME_ON:4>0001" },
        { at(1000, 1, 1, 12, 0), "<QSO_DATE:8>10000101<TIME_ON:4>1200" },
        { at(9999, 12, 31, 23, 59), "<QSO_DATE:8>99991231<TIME_ON:4>2359" },
        { at(999, 12, 31, 18, 30), "<QSO_DATE:8>09991231<TIME_ON:4>1830" },
    };
    for (const Case& c : cases) {
        QsoRecord r;
        r.setDateTime(Field::QsoDate, c.when);
        EXPECT_EQ(AdifWriter::recordTags(r, dayMonthYear()), QString::fromLatin1(c.tags));
    }
}

TEST(AdifWriter, NameWithoutExtensionGetsAdi)
{
    // Only a dot in the last part of the path counts as an extension: the one in "op.d" does not
    // stop ".adi" from being added, while a bare dot at the end does.
    EXPECT_EQ(AdifWriter::fileName("/home/op/UA3ABC"), QStringLiteral("/home/op/UA3ABC.adi"));
    EXPECT_EQ(AdifWriter::fileName("/home/op/UA3ABC.txt"), QStringLiteral("/home/op/UA3ABC.txt"));
    EXPECT_EQ(AdifWriter::fileName("/home/op/UA3ABC."), QStringLiteral("/home/op/UA3ABC."));
    EXPECT_EQ(AdifWriter::fileName("/home/op.d/log"), QStringLiteral("/home/op.d/log.adi"));
    EXPECT_EQ(AdifWriter::fileName("log.adif"), QStringLiteral("log.adif"));
}

} // namespace
