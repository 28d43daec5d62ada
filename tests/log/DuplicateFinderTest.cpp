/*
 * Checks how repeated contacts are recognised: the helper builds records of a call, a band and a
 * combined date and time, the tests add them to a finder under an index, and find gives that index
 * back or nothing. The static repeats must reach the same verdict on two records as find does
 * through a finder. The last test fills the finder from a working table, whose row numbers then
 * serve as the indexes.
 */
#include "DuplicateFinder.h"

#include "QsoRecord.h"
#include "RegionalSettings.h"
#include "WorkingTable.h"

#include <gtest/gtest.h>

namespace {

QsoRecord qso(const char* call, const char* band, QDate date, QTime time)
{
    QsoRecord r;
    r.setText(Field::Call, QString::fromUtf8(call));
    r.setText(Field::Band, QString::fromLatin1(band));
    r.setDateTime(Field::QsoDate, DateTime::fromDateAndTime(date, time));
    return r;
}

const QDate kDay(2024, 5, 4);

TEST(DuplicateFinder, SameCallSameBandWithinFiveMinutes)
{
    struct Case
    {
        const char* name;
        QsoRecord candidate;
        bool duplicate;
    };
    // The log holds UA3ABC on 144 at 12:00.
    const QsoRecord inLog = qso("UA3ABC", "144", kDay, QTime(12, 0));
    // The window is five minutes both ways with its ends included: 12:05 and 11:55 repeat 12:00,
    // 12:06 does not.
    const Case cases[] = {
        { "the same minute", qso("UA3ABC", "144", kDay, QTime(12, 0)), true },
        { "five minutes later", qso("UA3ABC", "144", kDay, QTime(12, 5)), true },
        { "five minutes earlier", qso("UA3ABC", "144", kDay, QTime(11, 55)), true },
        { "six minutes later", qso("UA3ABC", "144", kDay, QTime(12, 6)), false },
        { "small letters and blanks", qso(" ua3abc ", "144", kDay, QTime(12, 2)), true },
        { "another band", qso("UA3ABC", "430", kDay, QTime(12, 0)), false },
        { "another call", qso("UA3ABD", "144", kDay, QTime(12, 0)), false },
        { "the next day", qso("UA3ABC", "144", kDay.addDays(1), QTime(12, 0)), false },
    };
    DuplicateFinder finder;
    finder.add(inLog, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(finder.find(c.candidate).has_value(), c.duplicate);
        if (c.duplicate) {
            EXPECT_EQ(*finder.find(c.candidate), 7);
        }
        EXPECT_EQ(DuplicateFinder::repeats(inLog, c.candidate), c.duplicate);
    }
}

TEST(DuplicateFinder, ATimeAcrossMidnightAndBefore1899Compares)
{
    // From 23:58 to 00:02 on the next day is four minutes. On the eve of 1850, 23:57 lies four
    // minutes before 00:01 and repeats it, 23:55 lies six before and does not.
    DuplicateFinder finder;
    finder.add(qso("DL1ABC", "14", QDate(2024, 5, 4), QTime(23, 58)), 0);
    finder.add(qso("DL1ABC", "14", QDate(1850, 1, 1), QTime(0, 1)), 1);
    EXPECT_EQ(finder.find(qso("DL1ABC", "14", QDate(2024, 5, 5), QTime(0, 2))), 0);
    EXPECT_EQ(finder.find(qso("DL1ABC", "14", QDate(1849, 12, 31), QTime(23, 57))), 1);
    EXPECT_FALSE(finder.find(qso("DL1ABC", "14", QDate(1849, 12, 31), QTime(23, 55))));
}

TEST(DuplicateFinder, ARecordWithoutQsoDateOrCallRepeatsNothing)
{
    QsoRecord noDate;
    noDate.setText(Field::Call, QStringLiteral("UA3ABC"));
    noDate.setText(Field::Band, QStringLiteral("144"));
    const QsoRecord noCall = qso("", "144", kDay, QTime(12, 0));
    DuplicateFinder finder;
    finder.add(noDate, 0);
    finder.add(noCall, 1);
    EXPECT_FALSE(finder.find(noDate));
    EXPECT_FALSE(finder.find(noCall));
    EXPECT_FALSE(DuplicateFinder::repeats(noDate, noDate));
}

TEST(DuplicateFinder, BuiltOverALogItNamesTheEarliestRecordRepeated)
{
    RegionalSettings rs;
    WorkingTable log;
    log.setRegionalSettings(&rs);
    log.appendRecords({ qso("OK1XYZ", "144", kDay, QTime(10, 0)),
        qso("UA3ABC", "144", kDay, QTime(12, 0)), qso("UA3ABC", "144", kDay, QTime(12, 3)) });
    // 12:04 is within five minutes of rows 1 and 2, so the answer 1 shows that the earliest row
    // wins, not the nearest. 12:08 is eight minutes from row 1 but five from row 2.
    const DuplicateFinder finder(log);
    EXPECT_EQ(finder.find(qso("UA3ABC", "144", kDay, QTime(12, 4))), 1);
    EXPECT_EQ(finder.find(qso("UA3ABC", "144", kDay, QTime(12, 8))), 2);
    EXPECT_FALSE(finder.find(qso("OK1XYZ", "144", kDay, QTime(10, 6))));
}

} // namespace
