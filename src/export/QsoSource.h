#pragma once

#include "QsoRecord.h"

#include <span>

// The records of a log in table order, as the exports read them: the working table's posted
// records in the window, a file's records in the converter, a vector in a test.
class QsoSource
{
public:
    virtual ~QsoSource() = default;
    virtual int size() const = 0;
    virtual const QsoRecord& at(int index) const = 0;
};

// Records held in one contiguous array.
class SpanQsoSource : public QsoSource
{
public:
    explicit SpanQsoSource(std::span<const QsoRecord> records)
        : m_records(records)
    {
    }
    int size() const override { return static_cast<int>(m_records.size()); }
    const QsoRecord& at(int index) const override
    {
        return m_records[static_cast<std::size_t>(index)];
    }

private:
    std::span<const QsoRecord> m_records;
};

// Feeds a whole log to a writer of the start / one record / finish shape.
template <typename Writer> void writeAllRecords(Writer& writer, const QsoSource& records)
{
    writer.start();
    for (int i = 0; i < records.size(); ++i)
        writer.writeRecord(records.at(i));
    writer.finish();
}
