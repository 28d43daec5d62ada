/*
 * Turns typed dates and times into values and back, using the separators and date order of the
 * regional settings passed in. Parsing goes through one strict number reader, after which each
 * parser checks its own ranges. A failure is an empty optional, and no message is shown here.
 * combine() joins both parsers into one day number.
 */
#include "DateTimeText.h"

#include "RegionalSettings.h"

#include <QStringList>

namespace {

// Numbers separated by `sep`, each with optional leading blanks and at least one digit.
std::optional<QList<int>> readNumbers(const QString& text, QChar sep, int minParts, int maxParts)
{
    // Empty parts are kept, so "12..2012" still has three parts and fails below on the blank one.
    const QStringList parts = text.split(sep);
    if (parts.size() < minParts || parts.size() > maxParts)
        return std::nullopt;
    QList<int> numbers;
    for (const QString& part : parts) {
        qsizetype i = 0;
        while (i < part.size() && part[i] == u' ')
            ++i;
        // At most four characters may follow the blanks, which keeps n within 9999. A trailing
        // blank counts as a character and is refused by the digit test.
        if (i == part.size() || part.size() - i > 4)
            return std::nullopt;
        int n = 0;
        for (; i < part.size(); ++i) {
            const QChar c = part[i];
            if (c < u'0' || c > u'9')
                return std::nullopt;
            n = n * 10 + (c.unicode() - u'0');
        }
        numbers << n;
    }
    return numbers;
}

} // namespace

namespace DateTimeText {

std::optional<QDate> parseDate(const QString& text, const RegionalSettings& rs)
{
    const auto numbers = readNumbers(text, rs.dateSeparator, 3, 3);
    if (!numbers)
        return std::nullopt;
    // The zeros stay only if no case matches, and the year check then refuses them.
    int d = 0;
    int m = 0;
    int y = 0;
    switch (rs.dateOrder) {
    case RegionalSettings::DateOrder::DayMonthYear:
        d = (*numbers)[0];
        m = (*numbers)[1];
        y = (*numbers)[2];
        break;
    case RegionalSettings::DateOrder::MonthDayYear:
        m = (*numbers)[0];
        d = (*numbers)[1];
        y = (*numbers)[2];
        break;
    case RegionalSettings::DateOrder::YearMonthDay:
        y = (*numbers)[0];
        m = (*numbers)[1];
        d = (*numbers)[2];
        break;
    }
    // A short year gets no century: "12" means the year 12. Days that do not exist, such as 31
    // April, fail here.
    if (y < 1 || !QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

QString formatDate(const QDate& date, const RegionalSettings& rs)
{
    return date.toString(rs.dateFormat());
}

std::optional<QTime> parseTime(const QString& text, const RegionalSettings& rs)
{
    // A blank minute part, as in " 5:  ", fails here, which leaves such text to minuteShorthand.
    const auto numbers = readNumbers(text, rs.timeSeparator, 2, 3);
    if (!numbers)
        return std::nullopt;
    const int h = (*numbers)[0];
    const int m = (*numbers)[1];
    const int s = numbers->size() > 2 ? (*numbers)[2] : 0;
    // "24:00" is refused; midnight is "00:00".
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return QTime(h, m, s);
}

std::optional<int> minuteShorthand(const QString& text, const RegionalSettings& rs)
{
    const qsizetype sep = text.indexOf(rs.timeSeparator);
    if (sep >= 0 && text.indexOf(rs.timeSeparator, sep + 1) >= 0)
        return std::nullopt;
    int digits = 0;
    int value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' || i == sep)
            continue;
        // Digits only where the hour would stand; the minutes are left blank.
        if (c < u'0' || c > u'9' || (sep >= 0 && i > sep))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        ++digits;
    }
    // Values up to 99 pass, so the caller must check for more than 59.
    if (digits < 1 || digits > 2)
        return std::nullopt;
    return value;
}

QString formatTime(const QTime& time, const RegionalSettings& rs)
{
    // Seconds are dropped: 14:38:25 gives "14:38".
    return QStringLiteral("%1%2%3")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(rs.timeSeparator)
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

std::optional<DateTime> combine(
    const QString& dateText, const QString& timeText, const RegionalSettings& rs)
{
    QDate date = DateTime::zeroDate();
    // Only a truly empty text takes the default; one of blanks goes to the parser and fails.
    if (!dateText.isEmpty()) {
        const auto d = parseDate(dateText, rs);
        if (!d)
            return std::nullopt;
        date = *d;
    }
    QTime time(0, 0);
    if (!timeText.isEmpty()) {
        const auto t = parseTime(timeText, rs);
        if (!t)
            return std::nullopt;
        time = *t;
    }
    return DateTime::fromDateAndTime(date, time);
}

} // namespace DateTimeText
