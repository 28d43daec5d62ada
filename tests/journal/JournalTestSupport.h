#pragma once

#include "CodePage.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "RegionalSettings.h"
#include "TestFiles.h"

#include <QDate>
#include <QFile>
#include <QStringList>

namespace JournalTest {

// The journal tests read and write whole files by these names.
using TestFiles::readBytes;
using TestFiles::writeBytes;

// The message labels' names stand for their texts.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

inline RegionalSettings dayMonthYear()
{
    RegionalSettings rs;
    rs.dateOrder = RegionalSettings::DateOrder::DayMonthYear;
    rs.dateSeparator = u'.';
    rs.timeSeparator = u':';
    return rs;
}

// Posts a new QSO at the end of the log, as the grid's rules would leave it.
inline bool post(WorkingTable& t, const QString& call, const QString& cnty = {})
{
    if (!t.append())
        return false;
    t.setText(Field::Call, call);
    t.setText(Field::Band, QStringLiteral("144"));
    t.setText(Field::Mode, QStringLiteral("CW"));
    t.setText(Field::Time, QStringLiteral("12:00"));
    if (!cnty.isEmpty())
        t.setText(Field::Cnty, cnty);
    t.setValue(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    return t.post();
}

inline QStringList calls(const std::vector<QsoRecord>& records)
{
    QStringList out;
    for (const QsoRecord& r : records)
        out << r.text(Field::Call);
    return out;
}

inline QStringList calls(const WorkingTable& t)
{
    QStringList out;
    for (int i = 0; i < t.recordCount(); ++i)
        out << t.record(i).text(Field::Call);
    return out;
}

// Copies the records in log order, so they can still be compared after the log has changed or
// gone.
inline std::vector<QsoRecord> records(const WorkingTable& t)
{
    std::vector<QsoRecord> out;
    for (int i = 0; i < t.recordCount(); ++i)
        out.push_back(t.record(i));
    return out;
}

} // namespace JournalTest
