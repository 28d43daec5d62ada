#include "LoadingRules.h"

#include "DateTimeText.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"
#include "WorkingTable.h"

LoadingRules::LoadingRules(const MessageTexts& messages)
    : m_messages(messages)
{
}

bool LoadingRules::beforePost(WorkingTable& table)
{
    m_refusal = setQsoDate(table, m_messages).value_or(QString());
    return m_refusal.isEmpty();
}

std::optional<DateTime> LoadingRules::quickQsoDate(const QsoRecord& r, QChar sep)
{
    // The usual record - a stored date and a time "hh:mm" - read straight from the record.
    if (!r.hasValue(Field::Date))
        return std::nullopt;
    return quickQsoDate(r.dateTime(Field::Date)->days(), r.textUtf8(Field::Time), sep);
}

std::optional<DateTime> LoadingRules::quickQsoDate(double dateDays, std::string_view t, QChar sep)
{
    // A stored date is a whole day. Years 1000 to 9999 only: the texts give other years
    // otherwise.
    static const double firstDay = DateTime::fromDate(QDate(1000, 1, 1)).days();
    static const double lastDay = DateTime::fromDate(QDate(9999, 12, 31)).days();
    if (!(dateDays >= firstDay && dateDays <= lastDay))
        return std::nullopt;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (t.size() != 5 || sep.unicode() >= 0x80 || t[2] != static_cast<char>(sep.unicode())
        || !digit(t[0]) || !digit(t[1]) || !digit(t[3]) || !digit(t[4]))
        return std::nullopt;
    const int h = (t[0] - '0') * 10 + (t[1] - '0');
    const int m = (t[3] - '0') * 10 + (t[4] - '0');
    if (h > 23 || m > 59)
        return std::nullopt;
    // As DateTime::fromDateAndTime(date, QTime(h, m)) gives it, for a day after day 0.
    constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;
    const double time = static_cast<double>((h * 60 + m) * 60000) / static_cast<double>(msPerDay);
    return DateTime(dateDays >= 0 ? dateDays + time : dateDays - time);
}

std::optional<QString> LoadingRules::setQsoDate(WorkingTable& table, const MessageTexts& messages)
{
    QString refusal;
    const auto qsoDate
        = qsoDateOf(table.currentRecord(), table.regionalSettings(), messages, refusal);
    if (!qsoDate)
        return refusal;
    table.setValue(Field::QsoDate, *qsoDate);
    return std::nullopt;
}

std::optional<DateTime> LoadingRules::qsoDateOf(const QsoRecord& record,
    const RegionalSettings& rs,
    const MessageTexts& messages,
    QString& refusal)
{
    if (const auto quick = quickQsoDate(record, rs.timeSeparator))
        return quick;
    const QString date = record.hasValue(Field::Date)
        ? DateTimeText::formatDate(record.dateTime(Field::Date)->date(), rs)
        : QString();
    const QString time = record.text(Field::Time);
    const auto qsoDate = DateTimeText::combine(date, time, rs);
    if (!qsoDate) {
        // The exports take date and time from this value: a record without it must not slip
        // into the log unnoticed. Name the part that does not read, and both texts.
        const bool dateReads = date.isEmpty() || DateTimeText::parseDate(date, rs).has_value();
        const QString name
            = dateReads ? QStringLiteral("msgTimeError") : QStringLiteral("msgDateError");
        refusal = messages.message(name) + u' ' + (date + u' ' + time).trimmed();
    }
    return qsoDate;
}
