#pragma once

#include "DateTime.h"

#include <QString>

#include <optional>

struct RegionalSettings;

// Dates and times as the user types and reads them, in the regional format.
namespace DateTimeText {

// Reads a short date: three numbers in the regional order, separated by the date
// separator, blanks before each number allowed. The date must exist.
std::optional<QDate> parseDate(const QString& text, const RegionalSettings& rs);
// Two-digit day and month, four-digit year, in the regional order.
QString formatDate(const QDate& date, const RegionalSettings& rs);

// Reads a time of day: hour and minute, optionally seconds, separated by the time
// separator, blanks before each number allowed.
std::optional<QTime> parseTime(const QString& text, const RegionalSettings& rs);
// The minutes of a time typed as one or two digits alone: "5" and "45", or, as the masked
// time cell hands them over, " 5:  " and "45:  ". Nothing for any other text.
std::optional<int> minuteShorthand(const QString& text, const RegionalSettings& rs);
// "hh" separator "nn".
QString formatTime(const QTime& time, const RegionalSettings& rs);

// Date and time of a record: the date text (empty: day 0) and the time text (empty:
// midnight). Nothing when either does not read.
std::optional<DateTime> combine(
    const QString& dateText, const QString& timeText, const RegionalSettings& rs);

} // namespace DateTimeText
