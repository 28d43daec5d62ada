// The pieces the exports build their bytes with: the key tables, the dates written digit by
// digit, the buffered line sink, the QSO time read from bytes and the fast distance points,
// each against the slower way it replaces.

#include "CodePage.h"
#include "DateDigits.h"
#include "DateTimeText.h"
#include "EdiScoring.h"
#include "EdiWriter.h"
#include "KeyIds.h"
#include "LineSink.h"
#include "Locator.h"
#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Compares the table with a standard map that predicts each id. Keys are whole byte strings, so
// the empty key and keys with a zero byte inside are ordinary entries.
TEST(KeyIds, GivesDenseIdsInFirstComeOrderAndFindsEveryKeyAgain)
{
    KeyIds ids;
    std::unordered_map<std::string, std::uint32_t> reference;
    // The fixed seed gives the same keys on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Enough keys to grow the table many times; short, long, empty, with a zero byte inside.
    std::vector<std::string> keys { "", std::string("a\0b", 3), std::string("a\0c", 3),
        std::string(300, 'x') };
    // Numbers below 7000, with and without "/P", allow at most 14000 different keys, so 20000
    // draws are sure to repeat some and test finding as well as adding.
    for (int i = 0; i < 20000; ++i)
        keys.push_back("UA" + std::to_string(random() % 7000) + (i % 3 ? "/P" : ""));
    for (const std::string& key : keys) {
        // The size must be read before idOf is called: for a new key it is exactly the next free
        // id. For a known key try_emplace changes nothing and the earlier id stays the expected
        // one.
        const auto [it, added] = reference.try_emplace(key, ids.size());
        EXPECT_EQ(ids.idOf(key), it->second) << key;
        EXPECT_EQ(ids.key(it->second), key);
    }
    EXPECT_EQ(ids.size(), reference.size());
    for (const auto& [key, id] : reference)
        EXPECT_EQ(ids.find(key), std::optional<std::uint32_t>(id)) << key;
    // Can never have been drawn, since the remainder ends at 6999.
    EXPECT_FALSE(ids.find("UA7001").has_value());
    // Differs from two stored keys only after the zero byte, so a comparison that stopped there
    // would wrongly find it.
    EXPECT_FALSE(ids.find(std::string("a\0d", 3)).has_value());
    ids.clear();
    EXPECT_EQ(ids.size(), 0U);
    EXPECT_FALSE(ids.find("").has_value());
    ids.reserve(100);
    // Numbering starts again at 0 after clear, and reserving room does not use up an id.
    EXPECT_EQ(ids.idOf("UA1"), 0U);
}

TEST(DateDigits, WritesWhatQDateWritesForTheSamePattern)
{
    const std::vector<QString> patterns { "yyyyMMdd", "yyyy-MM-dd", "yyMMdd", "dd.MM.yyyy",
        "MM/dd/yyyy", "yyyy MM dd", QString::fromUtf8("dd·MM·yyyy"), "dd'MM'yyyy", "d.M.yyyy",
        "ddMMMyyyy" };
    // Besides ordinary days there are years with fewer or more than four digits, a negative year
    // and an invalid date, where the result must still be whatever QDate writes.
    const std::vector<QDate> dates { QDate(1899, 12, 30), QDate(1900, 1, 1), QDate(2024, 2, 29),
        QDate(3999, 12, 31), QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(999, 12, 31),
        QDate(10000, 1, 1), QDate(-5, 3, 4), QDate(1, 1, 1), QDate() };
    for (const QString& pattern : patterns) {
        const DateDigits digits(pattern);
        for (const QDate& date : dates) {
            // The leading character shows that append adds to the text and does not replace it,
            // also when the date contributes nothing.
            std::string out = "<";
            digits.append(out, date);
            EXPECT_EQ(out, "<" + date.toString(pattern).toStdString())
                << pattern.toStdString() << " " << date.toString(Qt::ISODate).toStdString();
        }
    }
    for (const QString& pattern : { QString("HHmm"), QString("HH:mm:ss"), QString("HH.mm") }) {
        const DateDigits digits(pattern);
        for (const QTime& time : { QTime(0, 0), QTime(9, 5, 7), QTime(23, 59, 59, 999) }) {
            std::string out;
            // The date is left invalid on purpose: a pattern made of time fields alone must not
            // depend on it.
            digits.append(out, QDate(), time);
            EXPECT_EQ(out, time.toString(pattern).toStdString()) << pattern.toStdString();
        }
    }
}

TEST(DateDigits, ReadsEveryDayOfTheFourDigitYearsAsQDateDoes)
{
    // Days a prime apart cover every month and leap rule (1900, 2000, 2100) across the years.
    const DateDigits digits(QStringLiteral("yyyyMMdd"));
    int differing = 0;
    for (qint64 day = QDate(1000, 1, 1).toJulianDay(); day <= QDate(9999, 12, 31).toJulianDay();
         day += 7) {
        const QDate date = QDate::fromJulianDay(day);
        std::string out;
        digits.append(out, date);
        // The counter goes up only on a difference, and just the first four are printed; the total
        // is checked after the loop.
        if (out != date.toString(QStringLiteral("yyyyMMdd")).toStdString() && ++differing < 5)
            ADD_FAILURE() << out << " for " << date.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(differing, 0);
}

// Counts the blocks the sink is handed.
class CountingSink : public ByteSink
{
public:
    void write(QByteArrayView bytes) override
    {
        ++writes;
        all.append(bytes);
    }
    int writes = 0;
    QByteArray all;
};

TEST(LineSink, HandsALongFileOverInLargeBlocksWithEveryLineEncoded)
{
    const CodePage codePage("windows-1251");
    CountingSink sink;
    LineSink lines(sink, codePage);
    QByteArray expected;
    for (int i = 0; i < 40000; ++i) {
        // Every seventh line carries Cyrillic letters and an Ω, which windows-1251 does not have,
        // so lines that need real conversion are mixed with plain ASCII ones.
        const QString text = i % 7 == 0 ? QString::fromUtf8("Калуга %1 Ω").arg(i)
                                        : QStringLiteral("QSO %1 UA3ABC 599").arg(i);
        // Takes turns between the two ways of writing, a complete QString and UTF-8 bytes added to
        // the open line, because both must keep their order in the same buffer.
        if (i % 2 == 0) {
            lines.writeLine(text);
        } else {
            lines.line() += text.toStdString();
            lines.endLine();
        }
        expected += codePage.encode(text) + "\r\n";
    }
    EXPECT_EQ(sink.writes, 0) << "nothing is handed over before a block is full";
    lines.finish();
    EXPECT_EQ(sink.all, expected);
    // About a megabyte a block, not one write per line.
    EXPECT_GE(sink.writes, 1);
    // The ASCII lines are at most 22 bytes long with their line break, so 40000 lines stay below
    // the 1048576 bytes of 1 << 20. The division gives 0 and the limit is a single write.
    EXPECT_LE(sink.writes, expected.size() / (1 << 20) + 1);
    lines.finish();
    EXPECT_EQ(sink.all, expected) << "a second finish adds nothing";
}

TEST(ReadQsoTime, ReadsTheBytesAsParseTimeReadsTheText)
{
    const std::vector<const char*> texts { "09:05", "9:05", "23:59", "24:00", "12:60", "00:00:59",
        "00:00:60", " 7: 5", "7:5:", "", ":", "12", "1:2:3:4", "12345:00", "1234:00", "12:34 ",
        "12;34", "ab:cd", "١٢:٣٤", "12:3x", "  :10", "07:05:30" };
    // The last separator takes two bytes in UTF-8, so a reader working on bytes cannot treat the
    // separator as one char.
    for (const QChar separator : { QChar(u':'), QChar(u'.'), QChar(u'·') }) {
        RegionalSettings rs;
        rs.timeSeparator = separator;
        for (const char* text : texts) {
            QString typed = QString::fromUtf8(text);
            typed.replace(u':', separator);
            const QByteArray utf8 = typed.toUtf8();
            // Only the agreement of the two readers is tested, for refused texts as well as for
            // good ones; the table does not say which texts are valid.
            EXPECT_EQ(readQsoTime(std::string_view(utf8.constData(), utf8.size()), rs),
                DateTimeText::parseTime(typed, rs))
                << text << " with separator " << QString(separator).toStdString();
        }
    }
}

// Every locator of the grid (taken in steps), from stations spread over the globe: the table
// way gives the points the long way gives, the far side of the globe and exact kilometres
// included.
struct StationCase
{
    const char* name;
    const char* locator;
    // Gap between the locators that are tried. The steps used are primes that share no factor with
    // 24, 10 or 18, so the values of every position get their turn. A step of 97 picks 192396 of
    // the 18662400 locators.
    int step;
};

void PrintTo(const StationCase& c, std::ostream* os) { *os << c.name << " " << c.locator; }

class EdiDistanceAgainstTheLongWay : public testing::TestWithParam<StationCase>
{
};

TEST_P(EdiDistanceAgainstTheLongWay, GivesTheSamePointsForEveryLocator)
{
    const StationCase& c = GetParam();
    const QString station = QString::fromLatin1(c.locator);
    // Built once for the station and used for every locator below, whereas ediDistancePoints gets
    // the station text anew on each call.
    const EdiDistance distance(station);
    int compared = 0;
    // Six characters and a closing zero, which the failure message needs to print it as a C
    // string.
    char locator[7] = {};
    // Takes the index apart from the last character to the first, with 24 letters, 24 letters, 10
    // digits, 10 digits, 18 letters and 18 letters. Index 97 leaves 1 and then 4, which gives
    // AA00EB.
    for (int index = 0; index < 18 * 18 * 100 * 576; index += c.step) {
        int rest = index;
        locator[5] = static_cast<char>('A' + rest % 24);
        rest /= 24;
        locator[4] = static_cast<char>('A' + rest % 24);
        rest /= 24;
        locator[3] = static_cast<char>('0' + rest % 10);
        rest /= 10;
        locator[2] = static_cast<char>('0' + rest % 10);
        rest /= 10;
        locator[1] = static_cast<char>('A' + rest % 18);
        rest /= 18;
        locator[0] = static_cast<char>('A' + rest % 18);
        const std::string_view text(locator, 6);
        const int expected = ediDistancePoints(station, QString::fromLatin1(locator, 6));
        // An ASSERT ends the run at the first difference; otherwise one wrong table could report
        // many thousands of them.
        ASSERT_EQ(distance.points(text), expected) << c.locator << " to " << locator;
        ++compared;
    }
    // Guards against a step or limit that would let the test pass after hardly any comparisons.
    EXPECT_GT(compared, 10000);
    // Lower case, the station's own locator, and texts the scoring cannot use.
    for (const char* other :
        { "ko85ts", "KO85TS", "Jo00aA", "RR99XX", "AA00AA", "KO85T", "", "ZZ99ZZ" })
        EXPECT_EQ(distance.points(std::string_view(other)),
            ediDistancePoints(station, QString::fromLatin1(other)))
            << other;
}

// RR99XX and AA00AA are opposite corners of the grid, and one station is typed in lower case, so
// its spelling is covered too.
INSTANTIATE_TEST_SUITE_P(Stations,
    EdiDistanceAgainstTheLongWay,
    testing::Values(StationCase { "Moscow", "KO85TS", 97 },
        StationCase { "NorthPole", "RR99XX", 89 },
        StationCase { "SouthWest", "AA00AA", 101 },
        StationCase { "Greenwich", "io91wm", 103 },
        StationCase { "Equator", "JJ00AA", 107 }),
    [](const testing::TestParamInfo<StationCase>& info) { return std::string(info.param.name); });

} // namespace
