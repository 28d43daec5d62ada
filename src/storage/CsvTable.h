#pragma once

#include "CsvColumn.h"
#include "CsvRecordStore.h"
#include "FieldValue.h"
#include "QsoFields.h"
#include "QsoRecord.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class ByteSink;
class CodePage;
class CodePageTable;

// The file table (mdCsvLog): the records of one log file, kept as the UTF-8 text of their
// lines and decoded only when a value is asked for. It is open only while a file is read or
// written. Failures are thrown as CsvError; a failed load leaves the table closed and empty,
// a failed save leaves the file on disk as it was (files are written through a temporary
// file in the same folder, every write checked, then renamed over the target).
class CsvTable
{
public:
    // The code page of files without the UTF-8 mark and of every file written; the program's
    // own (CodePage::system()) when none is given.
    explicit CsvTable(const CodePage* codePage = nullptr);
    ~CsvTable();
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;

    // The column definition (CsvFieldDef); the program's own by default. Takes effect at the
    // next opening.
    void setFieldDef(const QString& definition) { m_fieldDef = definition; }
    QString fieldDef() const { return m_fieldDef; }

    // Builds the columns from the definition and reads no file: no records, the columns in
    // definition order. Opening an open table does nothing.
    void open();
    // Discards every record; writes nothing.
    void close();
    bool isOpen() const { return m_open; }
    // Removes every record; deletes and writes nothing.
    void emptyTable();

    // Reads the whole file and only then replaces the table's records. A file that does not
    // exist gives an open, empty table. The path is the table's name in error messages.
    void loadFromFile(const QString& path);
    // Writes the header and every record, in the code page with CR LF after each line,
    // through a temporary file in the same folder that then replaces the target. Missing
    // folders are created. Opens the table first when it is closed.
    void saveToFile(const QString& path);
    // The same bytes into a sink.
    void writeTo(ByteSink& sink);

    int recordCount() const { return m_open ? m_records.count() : 0; }
    // The field's value in a record: no value for an empty or unreadable integer or date
    // cell, a text (possibly empty) for a text field.
    // `lost` is set when a text held characters that the code page lacks.
    FieldValue value(int record, Field field, bool* lost = nullptr) const;
    // The 1-based line of the file where a record read from it starts; 0 for other records.
    int lineOf(int record) const { return m_records.lineOf(record); }

    // A new record at the end with every cell empty; returns its index.
    int appendRecord();
    // A new record at the end holding the values of a QSO, as appendRecord() followed by
    // setValue() for every field with a column would give it; much faster for long logs.
    int appendRecord(const QsoRecord& record);
    // Encodes a value into the field's cell; text is cut to the field's size.
    void setValue(int record, Field field, const FieldValue& value);

    // For tests and diagnostics.
    QString tableName() const { return m_tableName; }
    QString headerText() const { return m_header; }
    const std::vector<CsvColumn>& columns() const { return m_columns; }
    QString recordText(int record) const;

private:
    const CodePageTable& codePage();
    const CsvColumn& columnOf(Field field) const;
    void buildColumns(
        std::vector<CsvColumn>& columns, std::array<int, kFieldCount>& fieldColumn) const;
    bool columnsInOrder() const;
    // The UTF-8 line of a QSO in definition order, as appendRecord would store it; left in
    // m_line, its separators in m_lineSeps.
    void buildLine(const QsoRecord& record);
    template <typename Write> void saveAtomically(const QString& path, Write write);

    const CodePage* m_injectedCodePage;
    std::unique_ptr<CodePageTable> m_codePage;
    QString m_fieldDef;
    QString m_tableName;
    QString m_header;
    std::vector<CsvColumn> m_columns;
    std::array<int, kFieldCount> m_fieldColumn {};
    // Reused while records are appended.
    QByteArray m_line;
    std::vector<std::uint16_t> m_lineSeps;
    std::vector<int> m_columnField;
    CsvRecordStore m_records;
    bool m_open = false;
};
