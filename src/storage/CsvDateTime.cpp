#include "CsvDateTime.h"

#include <array>
#include <cmath>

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
    template <std::size_t N>
    std::optional<std::array<int, N>> readParts(QStringView t, const std::array<Part, N>& parts)
    {
        std::array<int, N> values {};
        const qsizetype length = t.size();
        qsizetype i = 1; // 1-based position in t
        for (std::size_t p = 0; p < N; ++p) {
            if (p >= 2 && !(i < length))
                break;
            int value = 0;
            int read = 0;
            while (read < parts[p].width && i <= length) {
                const QChar c = t[i - 1];
                if (c < u'0' || c > u'9')
                    return std::nullopt;
                value = value * 10 + (c.unicode() - u'0');
                ++read;
                ++i;
            }
            if (i < length) {
                const QChar c = t[i - 1];
                bool ok = false;
                for (const char16_t* s = parts[p].separators; *s; ++s)
                    ok = ok || c == QChar(*s);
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

    constexpr Part kYear { 4, 1900, 3999, u"/-" };
    constexpr Part kMonth { 2, 1, 12, u"/-" };
    constexpr Part kHour { 2, 0, 23, u":-" };
    constexpr Part kMinute { 2, 0, 59, u":-" };
    constexpr Part kLastSecond { 2, 0, 59, u"" };

    constexpr double kSecondsPerDay = 86400.0;
    constexpr double kUnixEpochDays = 25569.0; // 1970-01-01 counted from 1899-12-30

    QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

} // namespace

std::optional<DateTime> parseDateTime(QStringView text)
{
    // Day and month range are checked after reading; a missing day stays 0 and fails.
    static constexpr std::array<Part, 6> parts { kYear, kMonth, Part { 2, 1, 31, u" " }, kHour,
        kMinute, kLastSecond };
    const auto v = readParts(text, parts);
    if (!v)
        return std::nullopt;
    const QDate date((*v)[0], (*v)[1], (*v)[2]);
    if ((*v)[2] < 1 || !date.isValid())
        return std::nullopt;
    return DateTime::fromDateAndTime(date, QTime((*v)[3], (*v)[4], (*v)[5]));
}

std::optional<DateTime> parseDate(QStringView text)
{
    static constexpr std::array<Part, 3> parts { kYear, kMonth, Part { 2, 1, 31, u"" } };
    const auto v = readParts(text, parts);
    if (!v)
        return std::nullopt;
    const QDate date((*v)[0], (*v)[1], (*v)[2]);
    if ((*v)[2] < 1 || !date.isValid())
        return std::nullopt;
    return DateTime::fromDate(date);
}

std::optional<DateTime> parseTime(QStringView text)
{
    static constexpr std::array<Part, 3> parts { kHour, kMinute, kLastSecond };
    const auto v = readParts(text, parts);
    if (!v)
        return std::nullopt;
    return DateTime::fromTime(QTime((*v)[0], (*v)[1], (*v)[2]));
}

QString formatDate(DateTime value)
{
    const QDate d = value.date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(twoDigits(d.month()), twoDigits(d.day()));
}

QString formatTime(DateTime value)
{
    const QTime t = value.time();
    return twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
}

QString formatDateTime(DateTime value) { return formatDate(value) + u' ' + formatTime(value); }

QString formatUnixHex(DateTime value, qint64 correctionSeconds)
{
    const double seconds = std::floor((value.days() - kUnixEpochDays) * kSecondsPerDay + 0.0005);
    const double corrected = seconds - static_cast<double>(correctionSeconds);
    if (!(corrected >= -2147483648.0 && corrected <= 2147483647.0))
        return {};
    const auto bits = static_cast<quint32>(static_cast<qint32>(corrected));
    return QStringLiteral("%1").arg(bits, 8, 16, QChar(u'0')).toUpper();
}

DateTime parseUnixHex(QStringView text, qint64 correctionSeconds)
{
    bool ok = false;
    const quint32 bits = text.toUInt(&ok, 16);
    const qint64 seconds = ok ? static_cast<qint32>(bits) + correctionSeconds : 0;
    if (seconds <= 0)
        return DateTime();
    constexpr qint64 secondsPerDay = 86400;
    return DateTime::fromDateAndTime(QDate(1970, 1, 1).addDays(seconds / secondsPerDay),
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(seconds % secondsPerDay) * 1000));
}

} // namespace CsvDateTime
