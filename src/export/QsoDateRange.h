#pragma once

#include "DateTime.h"

class QsoSource;

// The first and the last QSO date-time of a log, which the Cabrillo and EDI dialogs start
// from. The earliest starts as the first record's value and the latest as day 0, so an
// empty log gives day 0 for both; a record without a QSO date-time counts as day 0.
struct QsoDateRange
{
    DateTime earliest;
    DateTime latest;

    static QsoDateRange of(const QsoSource& records);
};
