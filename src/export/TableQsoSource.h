#pragma once

#include "QsoSource.h"
#include "WorkingTable.h"

// The posted records of the working table; a pending record is not part of the log.
class TableQsoSource : public QsoSource
{
public:
    explicit TableQsoSource(const WorkingTable& table)
        : m_table(table)
    {
    }
    int size() const override { return m_table.recordCount(); }
    const QsoRecord& at(int index) const override { return m_table.record(index); }

private:
    const WorkingTable& m_table;
};
