#include "CsvDateTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace CsvDateTime {

namespace {

    struct Part
    {
        int width;
        int min;
        int max;
        const char16_t* separators; // allowed after the part; empty: none
    };

    // Reads up to six parts: each one a run of exactly the digits found (at most its width),
    // followed by its separator. Two parts are always read; the later ones only while text is
    // left. The character at the very end is passed over untested, as the format always did.
    // A character of the text as UTF-16; the bytes of an ASCII text stand for themselves.
    char16_t unitAt(QStringView t, qsizetype i) { return t[i].unicode(); }
    char16_t unitAt(std::string_view t, qsizetype i)
    {
        return static_cast<unsigned char>(t[static_cast<std::size_t>(i)]);
    }

    template <typename Text, std::size_t N>
    std::optional<std::array<int, N>> readParts(Text t, const std::array<Part, N>& parts)
    {
        std::array<int, N> values {};
        const auto length = static_cast<qsizetype>(t.size());
        qsizetype i = 1; // 1-based position in t
        for (std::size_t p = 0; p < N; ++p) {
            if (p >= 2 && !(i < length))
                break;
            int value = 0;
            int read = 0;
            while (read < parts[p].width && i <= length) {
                const char16_t c = unitAt(t, i - 1);
                if (c < u'0' || c > u'9')
                    return std::nullopt;
                value = value * 10 + (c - u'0');
                ++read;
                ++i;
            }
            if (i < length) {
                const char16_t c = unitAt(t, i - 1);
                bool ok = false;
                for (const char16_t* s = parts[p].separators; *s; ++s)
                    ok = ok || c == *s;
                if (!ok)
                    return std::nullopt;
            }
            if (value < parts[p].min || value > parts[p].max)
                return std::nullopt;
            values[p] = value;
            ++i;
        }
        return values;
    }

    constexpr Part kYear { 4, DateTime::kFirstFileYear, DateTime::kLastFileYear, u"/-" };
    constexpr Part kMonth { 2, 1, 12, u"/-" };
    constexpr Part kHour { 2, 0, 23, u":-" };
    constexpr Part kMinute { 2, 0, 59, u":-" };
    constexpr Part kLastSecond { 2, 0, 59, u"" };

    // A value that ends before its day keeps day 0 and fails.
    constexpr std::array<Part, 6> kDateTimeParts { kYear, kMonth, Part { 2, 1, 31, u" " }, kHour,
        kMinute, kLastSecond };

    template <typename Text> std::optional<DateTime> readDateTime(Text text)
    {
        const auto v = readParts(text, kDateTimeParts);
        if (!v)
            return std::nullopt;
        const QDate date((*v)[0], (*v)[1], (*v)[2]);
        if ((*v)[2] < 1 || !date.isValid())
            return std::nullopt;
        return DateTime::fromDateAndTime(date, QTime((*v)[3], (*v)[4], (*v)[5]));
    }

} // namespace

std::optional<DateTime> parseDateTime(QStringView text) { return readDateTime(text); }

std::optional<DateTime> parseDateTimeDay(std::string_view bytes)
{
    const auto v = readParts(bytes, kDateTimeParts);
    if (!v)
        return std::nullopt;
    const int year = (*v)[0];
    const int month = (*v)[1];
    const int day = (*v)[2];
    // Years 1900 to 3999 only, where the Gregorian rules are all there is to it.
    static constexpr int monthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day < 1 || day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Days from 0000-03-01, then from 1899-12-30.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const qint64 fromEpoch = qint64(era) * 146097 + doe - 719468;
    return DateTime(static_cast<double>(fromEpoch + 25569));
}

std::optional<DateTime> parseDateTime(std::string_view bytes) { return readDateTime(bytes); }

namespace {

    // The common case without QDate: a year from 1900 to 9999, the day and the time worked
    // out from the day number with whole numbers, rounded to the millisecond as
    // DateTime::date() and time() round it.
    char* writeCommonDateTime(char* out, DateTime value, bool dayOnly)
    {
        constexpr qint64 msPerDay = 86400000;
        const double days = value.days();
        if (!(days >= 0.0 && days < 2958465.0)) // before 1899-12-30 or from 9999-12-31 on
            return nullptr;
        const auto totalMs
            = static_cast<qint64>(std::llround(days * static_cast<double>(msPerDay)));
        const qint64 wholeDays = totalMs / msPerDay;
        const qint64 ms = dayOnly ? 0 : totalMs % msPerDay;
        // Days since 0000-03-01 of the proleptic Gregorian calendar (day 0 is 1899-12-30, and
        // 1970-01-01 is day 719468 from there), then the 400-year era, the year and the day.
        const qint64 zz = wholeDays - 25569 + 719468;
        const qint64 era = zz / 146097;
        const qint64 doe = zz - era * 146097;
        const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const qint64 mp = (5 * doy + 2) / 153;
        const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
        const int hour = static_cast<int>(ms / 3600000);
        const int minute = static_cast<int>(ms / 60000 % 60);
        const int second = static_cast<int>(ms / 1000 % 60);
        const auto digit = [](int v) { return static_cast<char>('0' + v); };
        const char buf[19] = { digit(year / 1000), digit(year / 100 % 10), digit(year / 10 % 10),
            digit(year % 10), '-', digit(month / 10), digit(month % 10), '-', digit(day / 10),
            digit(day % 10), ' ', digit(hour / 10), digit(hour % 10), ':', digit(minute / 10),
            digit(minute % 10), ':', digit(second / 10), digit(second % 10) };
        return std::copy_n(buf, sizeof buf, out);
    }

} // namespace

char* writeDateTime(char* out, DateTime value, bool dayOnly)
{
    if (char* end = writeCommonDateTime(out, value, dayOnly))
        return end;
    // The rest through the calendar: days before 1899-12-30 and from 9999-12-31 on.
    if (dayOnly)
        value = value.dateOnly();
    const QDate d = value.date();
    const QTime t = value.time();
    const int year = d.year();
    if (year < 0 || year > 9999) {
        char buf[40];
        const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year,
            d.month(), d.day(), t.hour(), t.minute(), t.second());
        return std::copy_n(buf, n, out);
    }
    const auto digit = [](int v) { return static_cast<char>('0' + v); };
    const char buf[19] = { digit(year / 1000), digit(year / 100 % 10), digit(year / 10 % 10),
        digit(year % 10), '-', digit(d.month() / 10), digit(d.month() % 10), '-',
        digit(d.day() / 10), digit(d.day() % 10), ' ', digit(t.hour() / 10), digit(t.hour() % 10),
        ':', digit(t.minute() / 10), digit(t.minute() % 10), ':', digit(t.second() / 10),
        digit(t.second() % 10) };
    return std::copy_n(buf, sizeof buf, out);
}

} // namespace CsvDateTime
