/*
 * Derives the order of the date parts and the separators from the locale's short formats, then
 * builds the date format and the input masks from them. The building functions read only the
 * stored fields, so a mask fits dateFormat() as long as both come from the same settings.
 */
#include "RegionalSettings.h"

#include <QRegularExpression>

namespace {

// Escapes a separator for a QLineEdit input mask, where most punctuation has a meaning.
QString maskLiteral(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    return special.contains(c) ? QStringLiteral("\\") + c : QString(c);
}

} // namespace

RegionalSettings RegionalSettings::fromLocale(const QLocale& locale)
{
    RegionalSettings rs;
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = date.indexOf(u'd');
    const qsizetype m = date.indexOf(u'M');
    const qsizetype y = date.indexOf(u'y');
    // A format that lacks one of the three letters or names the month keeps the struct's default
    // order and separator.
    const bool numeric = d >= 0 && m >= 0 && y >= 0 && !date.contains(QStringLiteral("MMM"));
    if (numeric) {
        // First positions decide: "M/d/yy" has M at 0, d at 2 and y at 4, so the month leads.
        if (y < m && m < d)
            rs.dateOrder = DateOrder::YearMonthDay;
        else if (m < d)
            rs.dateOrder = DateOrder::MonthDayYear;
        else
            rs.dateOrder = DateOrder::DayMonthYear;
        rs.dateSeparator = u'.';
        for (QChar c : date) {
            if (!c.isLetter()) {
                rs.dateSeparator = c;
                break;
            }
        }
    }
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype h = time.indexOf(QRegularExpression(QStringLiteral("[Hh]")));
    rs.timeSeparator = u':';
    if (h >= 0) {
        // Starting at the hour passes over a leading AM/PM marker. "h:mm AP" gives ":"; a space
        // ends the search and leaves the default.
        for (qsizetype i = h; i < time.size(); ++i) {
            if (!time[i].isLetter()) {
                if (time[i] != u' ')
                    rs.timeSeparator = time[i];
                break;
            }
        }
    }
    const QString dec = locale.decimalPoint();
    // The locale may give more than one character; only the first is kept.
    rs.decimalSeparator = dec.isEmpty() ? QChar(u'.') : dec.front();
    return rs;
}

QString RegionalSettings::dateFormat() const
{
    const QString s(dateSeparator);
    switch (dateOrder) {
    case DateOrder::MonthDayYear:
        return QStringLiteral("MM") + s + QStringLiteral("dd") + s + QStringLiteral("yyyy");
    case DateOrder::YearMonthDay:
        return QStringLiteral("yyyy") + s + QStringLiteral("MM") + s + QStringLiteral("dd");
    case DateOrder::DayMonthYear:
        break;
    }
    return QStringLiteral("dd") + s + QStringLiteral("MM") + s + QStringLiteral("yyyy");
}

QString RegionalSettings::dateInputMask() const
{
    // In a Qt mask "0" is an optional digit and "9" a required one.
    const QString s = maskLiteral(dateSeparator);
    const QString twoOptional = QStringLiteral("00");
    const QString year = QStringLiteral("9999");
    // Day and month have the same mask, so only a leading year needs its own layout.
    if (dateOrder == DateOrder::YearMonthDay)
        return year + s + twoOptional + s + twoOptional + QStringLiteral(";_");
    return twoOptional + s + twoOptional + s + year + QStringLiteral(";_");
}

QString RegionalSettings::timeInputMask() const
{
    return QStringLiteral("09") + maskLiteral(timeSeparator) + QStringLiteral("99;_");
}
