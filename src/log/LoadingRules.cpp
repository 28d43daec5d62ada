#include "LoadingRules.h"

#include "DateTimeText.h"
#include "MessageTexts.h"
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

std::optional<QString> LoadingRules::setQsoDate(WorkingTable& table, const MessageTexts& messages)
{
    const RegionalSettings& rs = table.regionalSettings();
    const QString date = table.text(Field::Date);
    const QString time = table.text(Field::Time);
    const auto qsoDate = DateTimeText::combine(date, time, rs);
    if (!qsoDate) {
        // The exports take date and time from this value: a record without it must not slip
        // into the log unnoticed. Name the part that does not read, and both texts.
        const bool dateReads = date.isEmpty() || DateTimeText::parseDate(date, rs).has_value();
        const QString name
            = dateReads ? QStringLiteral("msgTimeError") : QStringLiteral("msgDateError");
        return messages.message(name) + u' ' + (date + u' ' + time).trimmed();
    }
    table.setValue(Field::QsoDate, *qsoDate);
    return std::nullopt;
}
