// The byte-level save against a writer written here from the file format, and the date forms it
// relies on.

#include "LogFileWriter.h"

#include "ByteSink.h"
#include "CaseName.h"
#include "CodePage.h"
#include "CodePageTable.h"
#include "CsvDateTime.h"
#include "LogFileLoader.h"
#include "LogGenerator.h"
#include "MessageTexts.h"
#include "ReferenceLogWriter.h"
#include "RegionalSettings.h"
#include "StorageTestSupport.h"
#include "WorkingTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TestFiles::readBytes;

// Returns the name as the text. The loader needs such an object, but no test here looks at a
// message.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

// Puts the records in a table on the given page and returns what the writer sends to memory. Table
// and writer get the same page.
QByteArray byteLevel(const CodePage& page, const std::vector<QsoRecord>& records)
{
    WorkingTable log(&page);
    log.replaceRecords(records);
    ByteArraySink sink;
    LogFileWriter(page).write(log, sink);
    return sink.bytes();
}

// Fills every text field with the same text, so one record tries it in each text column, including
// those with a length limit. Id and the dates stay unset.
QsoRecord withTexts(const QString& text)
{
    QsoRecord r;
    for (Field f : QsoRecord::textFields())
        r.setText(f, text);
    return r;
}

// Builds 26 records: a bare one, 15 with a single text in all text fields, and 10 with edge values
// for Id and the dates.
std::vector<QsoRecord> awkwardRecords()
{
    std::vector<QsoRecord> records;
    records.emplace_back(); // nothing set: every cell empty
    // The emoji takes two UTF-16 units, which matters wherever characters are counted or replaced.
    // The long texts at the end meet both the length limits and the quoting.
    for (const QString& text : {
             QStringLiteral("UA1A"),
             QStringLiteral(""),
             QStringLiteral("a;b"),
             QStringLiteral("say \"hi\""),
             QStringLiteral("\""),
             QStringLiteral("line\r\nbreak"),
             QStringLiteral("lone\nfeed"),
             QStringLiteral("  blanks and\ttabs  "),
             QStringLiteral("\u041C\u043E\u0441\u043A\u0432\u0430"), // Cyrillic
             QStringLiteral("Orl\u00E9ans \u20AC \u2116 \u2122"),
             QStringLiteral("\u6771\u4EAC"), // characters no 8-bit page here holds
             QString::fromUcs4(U"astral \U0001F600 end"),
             QString(300, u'x'),
             QString(30, u'"'),
             QStringLiteral("\u0416") + QString(25, u';'),
         })
        records.push_back(withTexts(text));
    // Identifiers and dates at their edges.
    QsoRecord r = withTexts(QStringLiteral("N0CALL"));
    // The smallest 32-bit number is written as a difference because 2147483648 does not fit an int
    // literal. Of the fractions, .9999999 is 8.64 ms short of midnight, and 1.0 / 86400.0 is one
    // second into the day.
    for (const auto& [id, days] :
        std::vector<std::pair<qint32, double>> { { 0, 0.0 }, { -2147483647 - 1, 0.5 },
            { 2147483647, 41048.9999999 }, { 17, 41048.999999999 }, { -5, -1.25 }, { 1, 2958465.5 },
            { 2, 2958464.999 }, { 3, -693593.0 }, { 4, 36526.0000001 }, { 5, 1.0 / 86400.0 } }) {
        // The same record is changed and copied in each round, so all three fields must be set
        // every time or the last round's value would stay.
        r.setInteger(Field::Id, id);
        r.setDateTime(Field::QsoDate, DateTime(days));
        r.setDateTime(Field::Date, DateTime(days));
        records.push_back(r);
    }
    return records;
}

// The parameter is the name of a code page; each TEST_P below runs once for every page in the
// list.
class LogFileWriterTest : public ::testing::TestWithParam<const char*>
{
};

// Compares piece by piece in hex, so a failure shows the exact bytes and where they are. Pieces
// end at each line feed, also one inside a quoted cell, so the number reported can be higher than
// the record's.
void expectSameLines(const QByteArray& actual, const QByteArray& expected)
{
    // Equal counts keep the indexing below within both lists.
    ASSERT_EQ(actual.count('\n'), expected.count('\n'));
    const QList<QByteArray> expectedLines = expected.split('\n');
    const QList<QByteArray> actualLines = actual.split('\n');
    for (qsizetype i = 0; i < expectedLines.size(); ++i)
        EXPECT_EQ(
            actualLines[i].toHex(' ').toStdString(), expectedLines[i].toHex(' ').toStdString())
            << "line " << i + 1;
}

TEST_P(LogFileWriterTest, WritesTheBytesOfTheFormat)
{
    const CodePage page(QString::fromLatin1(GetParam()));
    // The writer's constructor throws for any other kind of page, so a wrong name in the list is
    // reported here first.
    ASSERT_TRUE(page.isSingleByte());
    const std::vector<QsoRecord> records = awkwardRecords();
    expectSameLines(byteLevel(page, records), ReferenceLogWriter::bytes(records, page));
}

TEST_P(LogFileWriterTest, WritesALongLogInBlocksInItsOrder)
{
    // More records than two blocks of the two cores, each a little different.
    const CodePage page(QString::fromLatin1(GetParam()));
    std::vector<QsoRecord> records;
    for (int i = 0; i < 70001; ++i) {
        // The record's own number is its text, so a lost, repeated or misplaced record changes the
        // bytes.
        QsoRecord r = withTexts(QString::number(i));
        // Integer division: a thousand records in a row share a day, and record 2500 gets 40002.
        // The next line moves on by one minute per record instead, so record 1440 falls exactly
        // one day after the first.
        r.setDateTime(Field::Date, DateTime(40000.0 + i / 1000));
        r.setDateTime(Field::QsoDate, DateTime(40000.0 + i / 1440.0));
        records.push_back(std::move(r));
    }
    const QByteArray written = byteLevel(page, records);
    // Compared as a plain truth value, so a failure does not print two very long texts.
    EXPECT_TRUE(written == ReferenceLogWriter::bytes(records, page));
}

TEST(LogFileWriter, RefusesACodePageOfMoreThanOneBytePerCharacter)
{
    // The settings take no such page; a writer must not quietly write one byte per character.
    for (const char* name : { "UTF-8", "ISO-2022-JP", "Shift_JIS" }) {
        const CodePage page(QString::fromLatin1(name));
        // Shows that the page is known, so the exception below is about its width and not about a
        // bad name.
        ASSERT_TRUE(page.isValid()) << name;
        // The refusal comes from the constructor, before there is any output.
        EXPECT_THROW(LogFileWriter writer(page), std::invalid_argument) << name;
    }
}

// Test names in gtest may hold only letters, digits and underscores, which a name like
// windows-1251 breaks, hence the name function. Pages added here must use one byte per character.
INSTANTIATE_TEST_SUITE_P(CodePages,
    LogFileWriterTest,
    ::testing::Values("windows-1251", "windows-1252", "KOI8-R", "IBM866"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return caseName(info.index, info.param);
    });

// Opening and saving a generated file must give back the same bytes, which ties generator, loader
// and writer to one form. A change to the form in one of them shows up here.
TEST(LogFileWriter, AGeneratedLogIsWrittenAsTheGeneratorWroteIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("generated.csv"));
    LogGenerator({ 5000, 9, {} }).writeFile(path);
    const CodePage page(QStringLiteral("windows-1251"));
    const RegionalSettings regional;
    const NameMessages messages;
    const LogFileLoader::Loaded loaded = LogFileLoader(page, regional, messages).load(path);
    ASSERT_EQ(loaded.records.size(), 5000U);
    const QByteArray written = byteLevel(page, loaded.records);
    EXPECT_TRUE(written == readBytes(path));
    EXPECT_TRUE(written == ReferenceLogWriter::bytes(loaded.records, page));
}

// ---- the date forms ----

std::string formattedTheLongWay(DateTime value)
{
    // Day and time come from DateTime itself, so its rounding is taken as given and only the
    // digits are put to the test.
    const QDate d = value.date();
    const QTime t = value.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
        t.hour(), t.minute(), t.second())
        .toStdString();
}

TEST(CsvDateTimeDigits, DateTimesAreWrittenAsTheCalendarHasThem)
{
    // Every 997th day from before day 0 to past year 9999, at several times of day, and the
    // fractions that round to the next day.
    for (double day = -700000; day < 3000000; day += 997) {
        // The third fraction is one second past noon; the last two fall just short of midnight.
        for (const double fraction : { 0.0, 0.25, 0.5 + 1.0 / 86400.0, 0.9999999, 0.99999999999 }) {
            // For days before day 0 the fraction is subtracted, so the whole part stays the same:
            // -700000 with 0.25 becomes -700000.25.
            const DateTime value(day >= 0 ? day + fraction : day - fraction);
            char buf[40];
            const char* const begin = buf;
            const char* end = CsvDateTime::writeDateTime(buf, value);
            // The text is taken from the start of the buffer to the returned end, so no closing
            // zero is relied on.
            ASSERT_EQ(std::string(begin, end), formattedTheLongWay(value)) << value.days();
            // With the flag set the time is still written, but as midnight: the expected text has
            // the full form ending in 00:00:00.
            end = CsvDateTime::writeDateTime(buf, value, true);
            ASSERT_EQ(std::string(begin, end), formattedTheLongWay(value.dateOnly()))
                << value.days();
        }
    }
}

TEST(CsvDateTimeDigits, TheDayOfACellIsTheDayOfItsDateTime)
{
    // Every day from 1899 to 4000 written as a cell, and cells that do not read.
    for (QDate d(1899, 12, 1); d <= QDate(4000, 1, 31); d = d.addDays(1)) {
        // The time is not midnight, so the day-only reader has something to leave out.
        const QByteArray cell = d.toString(u"yyyy-MM-dd").toLatin1() + " 13:45:59";
        const auto full
            = CsvDateTime::parseDateTime(std::string_view(cell.constData(), cell.size()));
        const auto day
            = CsvDateTime::parseDateTimeDay(std::string_view(cell.constData(), cell.size()));
        // The two readers are held against each other, not against a fixed answer: both must
        // accept a cell or both refuse it.
        ASSERT_EQ(full.has_value(), day.has_value()) << cell.constData();
        if (full) {
            ASSERT_EQ(day->days(), full->dateOnly().days()) << cell.constData();
        }
    }
    // Mixes real and false leap days (2000 has one, 1900 and 2100 do not), months and days out of
    // range, other separators and cells cut short.
    for (const char* cell :
        { "2012-05-19", "2012-02-29", "2012-02-30", "1900-02-29", "2000-02-29", "2100-02-29",
            "3999-12-31 23:59:59", "4000-01-01", "1899-12-31", "19.05.2012", "2012-5-19",
            "2012-05-19T12:34:56", "2012/05/19 12-34-56", "2012-05-19 12:34", "2012-05-1",
            "2012-05-", "2012", "", "2012-13-01", "2012-00-10", "2012-05-19 24:00" }) {
        const std::string_view text(cell);
        const auto full = CsvDateTime::parseDateTime(text);
        const auto day = CsvDateTime::parseDateTimeDay(text);
        EXPECT_EQ(full.has_value(), day.has_value()) << cell;
        // The check above does not stop the test, so both values are tested before they are used.
        if (full && day) {
            EXPECT_EQ(day->days(), full->dateOnly().days()) << cell;
        }
    }
}

} // namespace
