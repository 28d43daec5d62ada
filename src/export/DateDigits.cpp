/*
 * Writes dates and times as digits without going through Qt's formatter. The constructor examines
 * the pattern once and records whether it holds only runs append can write itself; append then
 * either walks the pattern or hands the whole job to Qt.
 */
#include "DateDigits.h"

#include <QDateTime>

namespace {

// Keeps only the last two digits, so a year takes two calls: 2024 is written as 20 and then 24.
void two(std::string& out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

int runLength(const std::string& text, std::size_t i)
{
    std::size_t j = i;
    while (j < text.size() && text[j] == text[i])
        ++j;
    return static_cast<int>(j - i);
}

} // namespace

// Counts years from 1 March, which puts the leap day last. For 2024-02-29, z is 739250, era 5, doe
// 8765, yoe 23, doy 365 and mp 11, giving day 29, month 2 and year 23 + 2000 + 1.
void DateDigits::civilDate(const QDate& date, int& y, int& m, int& d)
{
    const qint64 z = date.toJulianDay() - 2440588 + 719468;
    // Division truncates towards zero, so a negative z is shifted first to round down.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

DateDigits::DateDigits(const QString& pattern)
    : m_pattern(pattern)
    , m_utf8(pattern.toStdString())
{
    for (std::size_t i = 0; i < m_utf8.size();) {
        const char c = m_utf8[i];
        const int run = runLength(m_utf8, i);
        const bool known = (c == 'y' && (run == 4 || run == 2))
            || ((c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's') && run == 2);
        const auto b = static_cast<unsigned char>(c);
        const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 0x80;
        // A run of the wrong length, such as "yyy", any other letter or a quote leaves the pattern
        // to Qt.
        if ((letter && !known) || c == '\'')
            m_plain = false;
        m_hasTime = m_hasTime || c == 'H' || c == 'm' || c == 's';
        m_hasDate = m_hasDate || c == 'y' || c == 'M' || c == 'd';
        i += known ? static_cast<std::size_t>(run) : 1;
    }
}

void DateDigits::append(std::string& out, const QDate& date, const QTime& time) const
{
    int y = 0;
    int mo = 0;
    int d = 0;
    if (m_hasDate && date.isValid())
        civilDate(date, y, mo, d);
    // The year is tested only if the pattern has date letters, so "HHmm" works with an invalid
    // date.
    if (!m_plain || (m_hasDate && (!date.isValid() || y < 1000 || y > 9999))) {
        const QString text = m_hasDate
            ? (m_hasTime ? QDateTime(date, time, Qt::UTC).toString(m_pattern)
                         : date.toString(m_pattern))
            : time.toString(m_pattern);
        out += text.toStdString();
        return;
    }
    for (std::size_t i = 0; i < m_utf8.size();) {
        const char c = m_utf8[i];
        const int run = runLength(m_utf8, i);
        switch (c) {
        case 'y':
            if (run == 4) {
                two(out, y / 100);
                two(out, y % 100);
            } else {
                two(out, y % 100);
            }
            break;
        case 'M':
            two(out, mo);
            break;
        case 'd':
            two(out, d);
            break;
        case 'H':
            two(out, time.hour());
            break;
        case 'm':
            two(out, time.minute());
            break;
        case 's':
            two(out, time.second());
            break;
        // Separators advance one character at a time, so a repeated one is written as often as it
        // occurs.
        default:
            out += c;
            i += 1;
            continue;
        }
        i += static_cast<std::size_t>(run);
    }
}
