#pragma once

#include "DateTime.h"
#include "TableEvents.h"

#include <QString>

#include <optional>
#include <string_view>

class MessageTexts;
class QsoRecord;
struct RegionalSettings;
class WorkingTable;

// The rules a record copied from a log file passes on its way into a working table: no
// required column is checked and nothing is pre-filled, since the stored values are the
// record; only LOG_QSO_DATE is computed from the date and the time. A record whose date and
// time do not read is refused, and refusal() says why, for the caller to report with the
// file's line. Nothing is shown to the user from here: a log opened without a window uses
// these rules too.
class LoadingRules : public TableEvents
{
public:
    explicit LoadingRules(const MessageTexts& messages);

    bool beforePost(WorkingTable& table) override;

    // Why the last post was refused ("msgTimeError 19.05.2012 25:99"); empty when it was not.
    QString refusal() const { return m_refusal; }

    // Sets LOG_QSO_DATE of the pending record from the texts of LOG_DATE and LOG_TIME. When
    // they do not read, the field is left alone and the message names the part that failed
    // and both texts.
    static std::optional<QString> setQsoDate(WorkingTable& table, const MessageTexts& messages);
    // The same for a record of its own: its QSO date, or nothing and the message in `refusal`.
    static std::optional<DateTime> qsoDateOf(const QsoRecord& record,
        const RegionalSettings& regional,
        const MessageTexts& messages,
        QString& refusal);

    // The QSO date of a record with a stored date and a time "hh<sep>mm", computed from these
    // values without the texts; it is what the texts would give. Nothing for any other record,
    // which takes the long way through setQsoDate.
    static std::optional<DateTime> quickQsoDate(const QsoRecord& record, QChar timeSeparator);
    // The same from the stored date's day number and the time's text.
    static std::optional<DateTime> quickQsoDate(
        double dateDays, std::string_view time, QChar timeSeparator);

private:
    const MessageTexts& m_messages;
    QString m_refusal;
};
