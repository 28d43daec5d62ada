/*
 * Checks the copying of records between a WorkingTable and a CsvTable in both directions, with a
 * real file in between where the stored bytes matter. Most tests fill a working table, save it
 * into a CsvTable and then inspect that or load it into a second working table. The returned
 * numbers are checked together with the state left behind: cursor, pending record and disabled
 * controls. RefusingEvents, set on a working table, makes a chosen post fail, to show where a copy
 * stops and what it keeps.
 */
#include "TableTransfer.h"
#include "CsvTable.h"
#include "StorageTestSupport.h"
#include "WorkingTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Makes one chosen post fail, either by returning false or by throwing, since a copy has to clean
// up after both.
struct RefusingEvents : TableEvents
{
    int posts = 0;
    int refuseAt = 0; // 1-based post to refuse; 0: none
    bool throwInstead = false;

    bool beforePost(WorkingTable&) override
    {
        // Counted before the comparison, so the first post is number 1 and a refuseAt of 0 lets
        // every post through.
        ++posts;
        if (posts != refuseAt)
            return true;
        if (throwInstead)
            throw std::runtime_error("date and time do not combine");
        return false;
    }
};

DateTime at(int y, int m, int d, int hh = 0, int mm = 0)
{
    return DateTime::fromDateAndTime(QDate(y, m, d), QTime(hh, mm));
}

// Adds and posts one record. Call, county and minute are what tells the records apart.
void addQso(WorkingTable& t, const QString& call, const QString& cnty, int minute)
{
    ASSERT_TRUE(t.append());
    // Gives each text an empty value, so that a record compares equal after a load, which turns
    // empty text cells into empty texts and not into missing values.
    for (const FieldDef& f : QsoFields::all()) {
        if (f.type == FieldType::Text)
            t.setValue(f.field, QString());
    }
    t.setValue(Field::Call, call);
    t.setValue(Field::RstRcvd, QStringLiteral("599"));
    t.setValue(Field::RstSent, QStringLiteral("579"));
    t.setValue(Field::GridSquare, QStringLiteral("KO85"));
    t.setValue(Field::Band, QStringLiteral("144"));
    t.setValue(Field::Mode, QStringLiteral("CW"));
    t.setValue(Field::Time, QStringLiteral("12:%1").arg(minute, 2, 10, QChar(u'0')));
    t.setValue(Field::Cnty, cnty);
    t.setValue(Field::QsoDate, at(2012, 5, 19, 12, minute));
    t.setValue(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    t.setValue(Field::NumberSent, QString::number(minute));
    // Minute 2 is received as "02" and sent as "2", so a mix-up of the two columns would show.
    t.setValue(Field::NumberRcvd, QStringLiteral("0%1").arg(minute));
    t.setValue(Field::MyCall, QStringLiteral("R1ABC/P"));
    ASSERT_TRUE(t.post());
}

// The second county holds a separator, quotes and a line break, and the third record has an empty
// call and county.
void fill(WorkingTable& t)
{
    addQso(t, QStringLiteral("UA3ABC"), QStringLiteral("Московская обл."), 1);
    addQso(t, QStringLiteral("DL1ABC"), QStringLiteral("a; b \"c\"\r\nnext"), 2);
    addQso(t, QString(), QString(), 3);
}

TEST(TableTransfer, WorkingTableThroughAFileAndBack)
{
    WorkingTable source;
    fill(source);
    // The cursor stands in the middle, so a result of 3 shows that the copy does not begin at the
    // cursor.
    source.moveTo(1);

    CsvTable out;
    EXPECT_EQ(TableTransfer::saveToDataSet(source, out), 3);
    EXPECT_FALSE(source.controlsDisabled());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    out.saveToFile(path);
    out.close();

    const QByteArray bytes = TestFiles::readBytes(path);
    // The QSO dates hold times from 12:01 to 12:03, so only the three LOG_DATE cells match.
    EXPECT_EQ(bytes.count("2012-05-19 00:00:00"), 3)
        << "LOG_DATE is written as its day at midnight";
    // From the second record: both dates, the received and the sent number, two empty additional
    // numbers and the own call.
    EXPECT_TRUE(bytes.contains(";2012-05-19 12:02:00;2012-05-19 00:00:00;02;2;;;R1ABC/P\r\n"));

    CsvTable in;
    in.loadFromFile(path);
    WorkingTable target;
    EXPECT_EQ(TableTransfer::loadFromDataSet(target, in), 3);
    ASSERT_EQ(target.recordCount(), 3);
    EXPECT_EQ(target.currentRow(), 0);
    EXPECT_FALSE(target.isPending());
    EXPECT_FALSE(target.controlsDisabled());
    // The source is compared after its own save, so this also shows that saving did not alter its
    // records.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(target.record(i) == source.record(i)) << "record " << i;
    EXPECT_FALSE(target.record(0).hasValue(Field::Id));
    EXPECT_TRUE(target.record(2).hasValue(Field::Call)) << "an empty call is a value";
    EXPECT_EQ(*target.record(0).dateTime(Field::Date), DateTime::fromDate(QDate(2012, 5, 19)));
}

TEST(TableTransfer, MissingTextsArriveEmptyAndDatesKeepTheirDay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.csv"));
    // The names differ in case and order from the program's, the date carries a time that must go,
    // and "x" is not an integer.
    ASSERT_TRUE(TestFiles::writeBytes(path,
        "log_call;LOG_DATE;LOG_QSO_DATE;LOG_ID\r\n"
        "DL1ABC;2012-05-19 12:34:56;;x\r\n"));
    CsvTable in;
    in.loadFromFile(path);
    WorkingTable target;
    ASSERT_EQ(TableTransfer::loadFromDataSet(target, in), 1);
    const QsoRecord& r = target.record(0);
    EXPECT_EQ(r.text(Field::Call), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(r.hasValue(Field::MyCall)) << "a column the file lacks reads as an empty text";
    EXPECT_EQ(r.text(Field::MyCall), QString());
    EXPECT_EQ(*r.dateTime(Field::Date), DateTime::fromDate(QDate(2012, 5, 19)));
    // No events are set on this table, and the empty LOG_QSO_DATE is expected to stay without a
    // value.
    EXPECT_FALSE(r.hasValue(Field::QsoDate));
    EXPECT_FALSE(r.hasValue(Field::Id));
}

TEST(TableTransfer, LoadingAppendsBehindWhatTheTableHolds)
{
    WorkingTable source;
    fill(source);
    CsvTable csv;
    ASSERT_EQ(TableTransfer::saveToDataSet(source, csv), 3);
    WorkingTable target;
    // One record is there already, so loading three must return 3, the number copied, and not the
    // 4 the table then holds.
    addQso(target, QStringLiteral("FIRST"), QString(), 0);
    EXPECT_EQ(TableTransfer::loadFromDataSet(target, csv), 3);
    EXPECT_EQ(target.recordCount(), 4);
    EXPECT_EQ(target.record(0).text(Field::Call), QStringLiteral("FIRST"));
    EXPECT_EQ(target.record(1).text(Field::Call), QStringLiteral("UA3ABC"));
}

// The second of three posts fails, once by refusal and once by an exception. Either way the first
// record stays, the failed one is dropped and the table is usable again.
TEST(TableTransfer, ARefusedPostStopsTheCopy)
{
    WorkingTable source;
    fill(source);
    CsvTable csv;
    ASSERT_EQ(TableTransfer::saveToDataSet(source, csv), 3);

    for (const bool throwing : { false, true }) {
        // A new table and new events for each turn, so that the count of posts starts from zero.
        WorkingTable target;
        RefusingEvents events;
        events.refuseAt = 2;
        events.throwInstead = throwing;
        target.setEvents(&events);
        if (throwing)
            EXPECT_THROW(TableTransfer::loadFromDataSet(target, csv), std::runtime_error);
        else
            EXPECT_EQ(TableTransfer::loadFromDataSet(target, csv), 1);
        // The streamed flag tells which of the two turns failed.
        EXPECT_EQ(target.recordCount(), 1) << throwing;
        // Unlike a refused save, which leaves the user's entry pending, a refused load must not
        // leave its half-copied record behind.
        EXPECT_FALSE(target.isPending()) << throwing;
        EXPECT_EQ(target.currentRow(), 0) << throwing;
        EXPECT_FALSE(target.controlsDisabled()) << throwing;
        EXPECT_EQ(target.record(0).text(Field::Call), QStringLiteral("UA3ABC"));
    }
}

TEST(TableTransfer, SavingPostsAPendingRecordFirst)
{
    WorkingTable source;
    fill(source);
    ASSERT_TRUE(source.append());
    source.setValue(Field::Call, QStringLiteral("PENDING"));
    CsvTable csv;
    csv.open();
    csv.appendRecord(); // left over from an earlier use: the copy starts from an empty table
    // Three posted records and the pending one. A row left from before would make it five.
    EXPECT_EQ(TableTransfer::saveToDataSet(source, csv), 4);
    EXPECT_EQ(csv.recordCount(), 4);
    EXPECT_FALSE(source.isPending());
    // The pending record was appended last, so it is found at index 3.
    EXPECT_EQ(std::get<QString>(csv.value(3, Field::Call)), QStringLiteral("PENDING"));
}

TEST(TableTransfer, ARefusedPendingRecordStopsTheSave)
{
    WorkingTable source;
    RefusingEvents events;
    source.setEvents(&events);
    fill(source);
    ASSERT_TRUE(source.append());
    source.setValue(Field::Call, QStringLiteral("REFUSED"));
    // Taken from the count after fill, so the refusal falls on the post that the save makes.
    events.refuseAt = events.posts + 1;
    CsvTable csv;
    // A refused save returns -1, not a number of records, and the posted records are not copied
    // either.
    EXPECT_EQ(TableTransfer::saveToDataSet(source, csv), -1);
    EXPECT_EQ(csv.recordCount(), 0);
    // The entry is still open, so what was typed into it is not lost.
    EXPECT_TRUE(source.isPending());
    EXPECT_FALSE(source.controlsDisabled());
}

TEST(TableTransfer, ADateIsSavedAsItsDayAtMidnight)
{
    WorkingTable source;
    ASSERT_TRUE(source.append());
    // Both fields get the same moment, so the difference in the row comes from the kind of field
    // alone.
    source.setValue(Field::Date, at(2012, 5, 19, 12, 34));
    source.setValue(Field::QsoDate, at(2012, 5, 19, 12, 34));
    ASSERT_TRUE(source.post());
    CsvTable csv;
    ASSERT_EQ(TableTransfer::saveToDataSet(source, csv), 1);
    // Nine empty cells come before the dates and five after them. Fields that were never set are
    // written as empty cells.
    EXPECT_EQ(
        csv.recordText(0), QStringLiteral(";;;;;;;;;2012-05-19 12:34:00;2012-05-19 00:00:00;;;;;"));
}

TEST(TableTransfer, TextLongerThanTheFileFieldIsCut)
{
    WorkingTable source;
    ASSERT_TRUE(source.append());
    source.setValue(Field::NumberSent, QString(30, u'9'));
    ASSERT_TRUE(source.post());
    CsvTable csv;
    ASSERT_EQ(TableTransfer::saveToDataSet(source, csv), 1);
    // The field for the sent number holds 20 characters, so ten of the 30 nines are dropped
    // without an error.
    EXPECT_EQ(std::get<QString>(csv.value(0, Field::NumberSent)), QString(20, u'9'));
}

} // namespace
