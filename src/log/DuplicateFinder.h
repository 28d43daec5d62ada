#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QsoRecord;
class WorkingTable;

// Finds the QSO of a log that another QSO repeats: the same call (letters compared without
// regard to case, blanks around it ignored), the same band label and QSO times at most five
// minutes apart - what two logs of one contact agree on when the times were written down by
// hand. A record without a QSO date or without a call repeats nothing.
class DuplicateFinder
{
public:
    static constexpr int kWindowMinutes = 5;

    DuplicateFinder() = default;
    // Every posted record of the log, numbered from 0 in log order.
    explicit DuplicateFinder(const WorkingTable& log);

    // Makes a record one that later records are compared with, under the given number.
    void add(const QsoRecord& record, int index);

    // The number of the earliest-added record that this one repeats; nothing when none does.
    std::optional<int> find(const QsoRecord& record) const;

    // Whether two records are duplicates of each other by the rule above.
    static bool repeats(const QsoRecord& a, const QsoRecord& b);

private:
    // The call in capitals and the band, the minute of the QSO.
    static std::optional<std::pair<QString, qint64>> keyOf(const QsoRecord& record);

    // By key: the minutes and the numbers of the records, in the order they were added.
    QHash<QString, std::vector<std::pair<qint64, int>>> m_byKey;
};
