// The log through a file and back as the document saves and opens it: what every field becomes
// on the way, the order of the records, and a pending record met by a save.

#include "LogDocument.h"

#include "ByteSink.h"
#include "CodePage.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"
#include "StorageTestSupport.h"
#include "WorkingTable.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the message's name as its text, so opening a file here depends on no real wording.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

// Refuses the nth post from when it is armed.
struct RefusingEvents : TableEvents
{
    int posts = 0;
    int refuseAt = 0; // 1-based post to refuse; 0: none

    // Counts before it compares, so the first post is number 1 and a refuseAt of 0 never matches.
    // A refused post is counted too.
    bool beforePost(WorkingTable&) override { return ++posts != refuseAt; }
};

DateTime at(int y, int m, int d, int hh = 0, int mm = 0)
{
    return DateTime::fromDateAndTime(QDate(y, m, d), QTime(hh, mm));
}

// Adds one posted record that differs from the others only in call, county and the values built
// from the minute. An ASSERT in here leaves only this helper, not the test that called it.
void addQso(WorkingTable& t, const QString& call, const QString& cnty, int minute)
{
    ASSERT_TRUE(t.append());
    // Every text gets an empty value first, because a field never set has no value and would not
    // equal the empty text that a load gives. Field::Id is not a text and stays without a value.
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
    // Padded to two digits: minute 1 gives "12:01".
    t.setValue(Field::Time, QStringLiteral("12:%1").arg(minute, 2, 10, QChar(u'0')));
    t.setValue(Field::Cnty, cnty);
    t.setValue(Field::QsoDate, at(2012, 5, 19, 12, minute));
    t.setValue(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    t.setValue(Field::NumberSent, QString::number(minute));
    // The zero is a plain prefix, so minute 2 is received as "02" while NumberSent holds "2".
    t.setValue(Field::NumberRcvd, QStringLiteral("0%1").arg(minute));
    t.setValue(Field::MyCall, QStringLiteral("R1ABC/P"));
    ASSERT_TRUE(t.post());
}

// Three records for three risks: letters outside ASCII, a county that needs quoting, and empty
// texts.
void fill(WorkingTable& t)
{
    addQso(t, QStringLiteral("UA3ABC"), QStringLiteral("Московская обл."), 1);
    // The separator, the quotes and the line break make this cell span two lines of the file, with
    // each inner quote doubled.
    addQso(t, QStringLiteral("DL1ABC"), QStringLiteral("a; b \"c\"\r\nnext"), 2);
    addQso(t, QString(), QString(), 3);
}

// The order of the members matters: source is built from codePage and rs, so both must be declared
// before it.
class LogTransfer : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes the log to memory, for tests that look at the bytes and need no file.
    QByteArray written()
    {
        ByteArraySink sink;
        source.write(sink);
        return sink.bytes();
    }

    QTemporaryDir dir;
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs;
    NameMessages messages;
    LogDocument source { codePage, rs };
};

TEST_F(LogTransfer, TheLogThroughAFileAndBack)
{
    fill(source.table());
    // Moved off the first record, so that finding the cursor on row 0 later shows that the save
    // put it there.
    source.table().moveTo(1);
    const QString file = path(QStringLiteral("log.csv"));
    ASSERT_TRUE(source.save(file));
    EXPECT_FALSE(source.table().controlsDisabled());
    EXPECT_EQ(source.table().currentRow(), 0) << "after a save the cursor is on the first record";

    const QByteArray bytes = TestFiles::readBytes(file);
    // The QSO dates carry 12:01, 12:02 and 12:03, so only the LOG_DATE cells can match, one for
    // each record.
    EXPECT_EQ(bytes.count("2012-05-19 00:00:00"), 3)
        << "LOG_DATE is written as its day at midnight";
    // The end of the second record: QSO date, date, received "02", sent "2", two empty additional
    // numbers and the own call.
    EXPECT_TRUE(bytes.contains(";2012-05-19 12:02:00;2012-05-19 00:00:00;02;2;;;R1ABC/P\r\n"));

    LogDocument target(codePage, rs);
    EXPECT_EQ(target.open(file, messages).records, 3);
    const WorkingTable& t = target.table();
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.currentRow(), 0);
    EXPECT_FALSE(t.isPending());
    EXPECT_FALSE(t.controlsDisabled());
    // Compares whole records, so the Cyrillic county and the one with the line break must come
    // back unchanged.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(t.record(i) == source.table().record(i)) << "record " << i;
    EXPECT_FALSE(t.record(0).hasValue(Field::Id));
    EXPECT_TRUE(t.record(2).hasValue(Field::Call)) << "an empty call is a value";
    EXPECT_EQ(*t.record(0).dateTime(Field::Date), DateTime::fromDate(QDate(2012, 5, 19)));
}

TEST_F(LogTransfer, MissingTextsArriveEmptyAndDatesKeepTheirDay)
{
    const QString file = path(QStringLiteral("odd.csv"));
    // The header is in lower case for one name, out of the program's order and lacks most columns.
    // The "x" is no integer, so LOG_ID ends without a value.
    ASSERT_TRUE(TestFiles::writeBytes(file,
        "log_call;LOG_DATE;LOG_QSO_DATE;LOG_ID\r\n"
        "DL1ABC;2012-05-19 12:34:56;;x\r\n"));
    LogDocument target(codePage, rs);
    ASSERT_EQ(target.open(file, messages).records, 1);
    const QsoRecord& r = target.table().record(0);
    EXPECT_EQ(r.text(Field::Call), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(r.hasValue(Field::MyCall)) << "a column the file lacks reads as an empty text";
    EXPECT_EQ(r.text(Field::MyCall), QString());
    EXPECT_EQ(*r.dateTime(Field::Date), DateTime::fromDate(QDate(2012, 5, 19)));
    // The stored QSO date does not count: the loading rules give the day and the empty time.
    EXPECT_EQ(*r.dateTime(Field::QsoDate), DateTime::fromDate(QDate(2012, 5, 19)));
    EXPECT_FALSE(r.hasValue(Field::Id));
}

TEST_F(LogTransfer, SavingPostsAPendingRecordFirst)
{
    fill(source.table());
    // Left unposted on purpose: the save itself has to post it.
    ASSERT_TRUE(source.table().append());
    source.table().setValue(Field::Call, QStringLiteral("PENDING"));
    ASSERT_TRUE(source.save(path(QStringLiteral("log.csv"))));
    EXPECT_FALSE(source.table().isPending());
    EXPECT_EQ(source.table().recordCount(), 4);
    const QByteArray bytes = TestFiles::readBytes(path(QStringLiteral("log.csv")));
    // The header, four records, and the line break inside the second record's county.
    EXPECT_EQ(bytes.count("\r\n"), 6);
    // LOG_ID is empty, so the call follows the line's first separator.
    EXPECT_TRUE(bytes.contains(";PENDING;"));
}

// A refused post must leave everything as it was: no file appears and the record is still pending
// for the user to correct.
TEST_F(LogTransfer, ARefusedPendingRecordStopsTheSave)
{
    RefusingEvents events;
    source.table().setEvents(&events);
    fill(source.table());
    ASSERT_TRUE(source.table().append());
    source.table().setValue(Field::Call, QStringLiteral("REFUSED"));
    // Counted from the posts fill has made, so the next post, the one the save makes, is refused.
    events.refuseAt = events.posts + 1;
    EXPECT_FALSE(source.save(path(QStringLiteral("log.csv"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("log.csv"))));
    EXPECT_TRUE(source.table().isPending());
    EXPECT_FALSE(source.table().controlsDisabled());
    // The table belongs to the fixture and outlives the local events object, so it must let go of
    // it before the test ends.
    source.table().setEvents(nullptr);
}

TEST_F(LogTransfer, ADateIsSavedAsItsDayAtMidnight)
{
    WorkingTable& t = source.table();
    ASSERT_TRUE(t.append());
    t.setValue(Field::Date, at(2012, 5, 19, 12, 34));
    t.setValue(Field::QsoDate, at(2012, 5, 19, 12, 34));
    ASSERT_TRUE(t.post());
    // Nine separators stand for the empty cells from LOG_ID to LOG_CNTY, and five follow the date
    // for the empty cells up to LOG_MYCALL. Only LOG_QSO_DATE keeps 12:34.
    EXPECT_TRUE(
        written().endsWith("\r\n;;;;;;;;;2012-05-19 12:34:00;2012-05-19 00:00:00;;;;;\r\n"));
}

TEST_F(LogTransfer, TextLongerThanTheFileFieldIsCut)
{
    QsoRecord r;
    r.setText(Field::NumberSent, QString(30, u'9'));
    // Puts the record in directly, without append and post.
    source.table().replaceRecords({ r });
    // The separator before the nines shows that the cell holds exactly 20 of the 30; three empty
    // cells follow it.
    EXPECT_TRUE(written().endsWith(";" + QByteArray(20, '9') + ";;;\r\n"));
}

} // namespace
