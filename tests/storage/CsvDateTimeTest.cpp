/*
 * Checks the date and time text of CSV cells in both directions. Reading is driven by a table in
 * which each text has either the moment it must give or nullptr for a refusal, and the result is
 * compared in one fixed format. Writing is checked through written(), which turns the filled part
 * of a character buffer into a string.
 */
#include "CsvDateTime.h"
#include "CaseName.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase
{
    const char* text;
    const char* expected; // "yyyy-MM-dd HH:mm:ss", nullptr when the text must not read
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << "\"" << c.text << "\" reads as " << (c.expected ? c.expected : "nothing");
}

class ParseDateTime : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseDateTime, ReadsOrRefuses)
{
    const ParseCase& c = GetParam();
    const auto value = CsvDateTime::parseDateTime(QString::fromUtf8(c.text));
    if (!c.expected) {
        EXPECT_FALSE(value.has_value()) << c.text;
        return;
    }
    // ASSERT leaves the test here on failure, because the next line dereferences the optional.
    ASSERT_TRUE(value.has_value()) << c.text;
    const QDateTime dt(value->date(), value->time());
    EXPECT_EQ(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(), c.expected)
        << c.text;
}

// Fields have fixed widths, so "2012-5-19" is refused, and missing time parts count as zero:
// "2012-05-19 12" gives 12:00:00. Years run from 1900 to 3999, with a refused neighbour on each
// side.
INSTANTIATE_TEST_SUITE_P(Cases,
    ParseDateTime,
    ::testing::Values(ParseCase { "2012-05-19 12:34:56", "2012-05-19 12:34:56" },
        ParseCase { "2012/05/19 12-34-56", "2012-05-19 12:34:56" },
        ParseCase { "2012-05-19 12:34", "2012-05-19 12:34:00" },
        ParseCase { "2012-05-19 12", "2012-05-19 12:00:00" },
        ParseCase { "2012-05-19", "2012-05-19 00:00:00" },
        ParseCase { "1900-01-01 00:00:00", "1900-01-01 00:00:00" },
        ParseCase { "3999-12-31 23:59:59", "3999-12-31 23:59:59" },
        ParseCase { "2012-02-29 00:00:00", "2012-02-29 00:00:00" },
        // The very last character is passed over without a test.
        ParseCase { "2012-05-19X", "2012-05-19 00:00:00" },
        ParseCase { "2012-05-19 12:34:56Z", "2012-05-19 12:34:56" },
        ParseCase { "19.05.2012", nullptr },
        ParseCase { "2012-5-19", nullptr },
        ParseCase { "2012-05-19T12:34:56", nullptr },
        ParseCase { "1899-12-31 00:00:00", nullptr },
        ParseCase { "4000-01-01 00:00:00", nullptr },
        ParseCase { "2012-02-30 00:00:00", nullptr },
        ParseCase { "2011-02-29", nullptr },
        ParseCase { "2012-13-01", nullptr },
        ParseCase { "2012-00-10", nullptr },
        ParseCase { "2012-05-00", nullptr },
        ParseCase { "2012-05-32", nullptr },
        ParseCase { "2012-05-19 24:00:00", nullptr },
        ParseCase { "2012-05-19 12:60:00", nullptr },
        ParseCase { "2012-05-19 12:34:60", nullptr },
        ParseCase { "2012-05", nullptr },
        ParseCase { "2012", nullptr },
        ParseCase { "2012-05-19 12:34:56:00", nullptr },
        ParseCase { "2012-05-19  12:34", nullptr },
        ParseCase { "\"2012-05-19\"", nullptr },
        ParseCase { "2012.05.19", nullptr },
        ParseCase { "abcd", nullptr }),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
        // The index goes into the name because test names within a suite must be unique, and texts
        // may look alike once reduced to legal characters.
        return caseName(info.index, info.param.text);
    });

// The cell text of a value, as the writer puts it into the file.
std::string written(DateTime value, bool dayOnly = false)
{
    char buf[40];
    // The returned pointer marks the end of the text, so the string is built from the range and
    // needs no terminating zero.
    const char* end = CsvDateTime::writeDateTime(buf, value, dayOnly);
    return std::string(static_cast<const char*>(buf), end);
}

TEST(CsvDateTime, WritesTheFixedFormWhateverTheLocale)
{
    // Holds the current default locale for the last line. The checks between are EXPECTs, which
    // don't return, so a failure still reaches the restoring call.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The 900 milliseconds must be cut off, not rounded: the cell ends in 07:04:03, not 07:04:04.
    const DateTime value = DateTime::fromDateAndTime(QDate(2012, 5, 9), QTime(7, 4, 3, 900));
    EXPECT_EQ(written(value), "2012-05-09 07:04:03");
    // A day-only value keeps the full form, with the time of day written as zeros.
    EXPECT_EQ(written(value, true), "2012-05-09 00:00:00");
    // Before the zero date the calendar writes it, in the same form.
    EXPECT_EQ(written(DateTime::fromDateAndTime(QDate(1850, 1, 2), QTime(13, 5, 6))),
        "1850-01-02 13:05:06");
    QLocale::setDefault(before);
}

} // namespace
