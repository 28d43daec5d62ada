#pragma once

#include "DateTime.h"
#include "WorkingTable.h"

#include <QDate>
#include <QString>
#include <QTime>

// One QSO of the timing programs posted at the end of the table: ten calls in turn, every
// other field the same but the serial sent, which counts the QSOs.
inline void postBenchQso(WorkingTable& table, int i)
{
    table.append();
    table.setText(Field::Call, QStringLiteral("UA%1ABC").arg(i % 10));
    table.setText(Field::RstRcvd, QStringLiteral("599"));
    table.setText(Field::RstSent, QStringLiteral("599"));
    table.setText(Field::GridSquare, QStringLiteral("KO85SS"));
    table.setText(Field::Band, QStringLiteral("144"));
    table.setText(Field::Mode, QStringLiteral("CW"));
    table.setText(Field::Time, QStringLiteral("12:34"));
    table.setText(Field::NumberSent, QString::number(i + 1));
    table.setText(Field::NumberRcvd, QStringLiteral("017"));
    table.setValue(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    table.setValue(Field::QsoDate, DateTime::fromDateAndTime(QDate(2012, 5, 19), QTime(12, 34)));
    table.post();
}
