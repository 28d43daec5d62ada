/*
 * Maps fields to cells of text lines through two steps: a field's index gives its column in
 * definition order, and that column's physical position gives the cell in the line. Loading or
 * opening builds both steps and the code page table, which reading and setting values then rely
 * on. Saving runs the lines through a buffering writer into a file that takes the target's place
 * only on commit. While the table is closed it reports no records, so access by record index is
 * refused.
 */
#include "CsvTable.h"

#include "CodePage.h"
#include "CodePageTable.h"
#include "CsvCellCodec.h"
#include "CsvError.h"
#include "CsvFieldDef.h"
#include "CsvFileReader.h"
#include "CsvHeader.h"

#include "AtomicFileWriter.h"
#include "CsvLogWriter.h"

#include <optional>
#include <stdexcept>

CsvTable::CsvTable(const CodePage* codePage)
    : m_injectedCodePage(codePage)
    , m_fieldDef(CsvFieldDef::program())
{
    // With -1 everywhere, a lookup before the first opening reports a missing column instead of
    // taking column 0.
    m_fieldColumn.fill(-1);
}

CsvTable::~CsvTable() = default;

// Builds the conversion table on first use and again only when the wanted page's name differs from
// the one it was built for.
const CodePageTable& CsvTable::codePage()
{
    const CodePage& wanted = m_injectedCodePage ? *m_injectedCodePage : CodePage::system();
    if (!m_codePage || m_codePage->codePage().name() != wanted.name())
        m_codePage = std::make_unique<CodePageTable>(wanted);
    return *m_codePage;
}

// Fills only the caller's containers, so a definition that fails to parse leaves the table's own
// columns untouched.
void CsvTable::buildColumns(
    std::vector<CsvColumn>& columns, std::array<int, kFieldCount>& fieldColumn) const
{
    columns = CsvFieldDef::parse(m_fieldDef, m_tableName);
    fieldColumn.fill(-1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto field = QsoFields::byName(columns[i].name);
        // The first column of a name wins: if columns 2 and 5 both name the same field, the field
        // maps to 2. A column whose name is no known field gets no entry.
        if (field && fieldColumn[static_cast<std::size_t>(QsoFields::index(*field))] < 0)
            fieldColumn[static_cast<std::size_t>(QsoFields::index(*field))] = static_cast<int>(i);
    }
}

void CsvTable::open()
{
    if (m_open)
        return;
    // Called for its effect: value(), setValue() and buildLine() dereference m_codePage without
    // building it.
    codePage();
    std::vector<CsvColumn> columns;
    std::array<int, kFieldCount> fieldColumn {};
    buildColumns(columns, fieldColumn);
    // There is no file header to follow, so each column's cell stands at its own index.
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].physical = static_cast<int>(i);
    m_columns = std::move(columns);
    m_fieldColumn = fieldColumn;
    m_header = CsvHeader::fromColumns(m_columns);
    m_records.clear();
    m_open = true;
}

// Columns and header text stay behind; they are replaced at the next opening or successful load.
void CsvTable::close()
{
    m_records.clear();
    m_open = false;
}

void CsvTable::emptyTable() { m_records.clear(); }

// Closes first and fills locals, so an exception on the way leaves the table closed without
// records. The name is set before anything is parsed because errors in the definition are reported
// with it.
void CsvTable::loadFromFile(const QString& path)
{
    close();
    m_tableName = path;
    std::vector<CsvColumn> columns;
    std::array<int, kFieldCount> fieldColumn {};
    buildColumns(columns, fieldColumn);

    CsvRecordStore records;
    QString header;
    CsvFileReader reader(codePage());
    if (reader.read(path)) {
        header = reader.header();
        // An empty header line is replaced by the definition's own header, so the columns are
        // matched the same way as for a file that has one.
        if (header.isEmpty())
            header = CsvHeader::fromColumns(columns);
        header = CsvHeader::process(header, columns, path);
        reader.readRecords(records);
    } else {
        header = CsvHeader::fromColumns(columns);
        for (std::size_t i = 0; i < columns.size(); ++i)
            columns[i].physical = static_cast<int>(i);
    }

    m_columns = std::move(columns);
    m_fieldColumn = fieldColumn;
    m_header = header;
    m_records = std::move(records);
    m_open = true;
}

// True when every cell position equals its column's index. Positions 0, 1, 2 pass; 0, 2, 1 do not.
// Both writing and appending choose their fast path by this.
bool CsvTable::columnsInOrder() const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].physical != static_cast<int>(i))
            return false;
    }
    return true;
}

void CsvTable::writeTo(ByteSink& sink)
{
    open();
    const bool inOrder = columnsInOrder();
    CsvLogWriter out(codePage(), sink);
    out.writeLine(CsvHeader::fromColumns(m_columns).toUtf8());
    QByteArray line;
    for (int r = 0; r < recordCount(); ++r) {
        if (inOrder) {
            // The stored bytes go out as they are, without decoding any cell.
            const std::string_view text = m_records.line(r);
            out.writeLine(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
            continue;
        }
        // Records read under a header of another order are written in definition order, so
        // that they stand under the header written above them.
        line.clear();
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (i > 0)
                line.append(CsvRecordStore::kSeparator);
            // For a file headed B;A under the definition A;B, the positions are 1 and 0, so the
            // line "x;y" is written as "y;x".
            const std::string_view cell = m_records.cell(r, m_columns[i].physical);
            line.append(cell.data(), static_cast<qsizetype>(cell.size()));
        }
        out.writeLine(line);
    }
    // The writer hands on full chunks only; without this call the last lines would stay in its
    // buffer.
    out.finish();
}

// Creation and writing are caught apart because they give different messages. If the write throws,
// the commit is never reached.
template <typename Write> void CsvTable::saveAtomically(const QString& path, Write write)
{
    std::optional<AtomicFileWriter> file;
    try {
        file.emplace(path);
    } catch (const AppError& e) {
        throw CsvError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, e.reason()), 0, path);
    }
    try {
        write(*file);
        // A CsvError already carries its own message and passes unchanged; the handler for it must
        // stand before the general one.
        file->commit();
    } catch (const CsvError&) {
        throw;
    } catch (const AppError& e) {
        // The old file stays as it was; the reason is the system's ("No space left on device").
        throw CsvError(QStringLiteral("Stream write error"), 0, path, e.reason());
    }
}

void CsvTable::saveToFile(const QString& path)
{
    // Opening here lets a faulty definition fail before any file is created; the second open()
    // inside writeTo() then does nothing.
    open();
    saveAtomically(path, [this](ByteSink& sink) { writeTo(sink); });
}

// Tells two failures apart: the definition has no column for the field, or it has one whose place
// in the line is not known.
const CsvColumn& CsvTable::columnOf(Field field) const
{
    const int index = m_fieldColumn[static_cast<std::size_t>(QsoFields::index(field))];
    if (index < 0)
        throw CsvError(CsvFieldDef::withTableName(m_tableName,
            QStringLiteral("Unable to locate CSV file information for field %1")
                .arg(QsoFields::name(field))));
    const CsvColumn& column = m_columns[static_cast<std::size_t>(index)];
    if (column.physical < 0)
        throw CsvError(CsvFieldDef::withTableName(m_tableName,
            QStringLiteral("Physical location of CSV field %1 unknown")
                .arg(QsoFields::name(field))));
    return column;
}

FieldValue CsvTable::value(int record, Field field, bool* lost) const
{
    // A closed table counts 0 records and so fails here too, before m_codePage is used.
    if (record < 0 || record >= recordCount())
        throw std::out_of_range("no such record in the file table");
    const CsvColumn& column = columnOf(field);
    return CsvCellCodec::decode(m_records.cell(record, column.physical), column,
        CsvFieldDef::fileField(field), *m_codePage, m_tableName, lost);
}

int CsvTable::appendRecord()
{
    if (!m_open)
        throw std::logic_error("the file table is closed");
    // The line must reach the farthest known position: positions 0, 4 and 2 give 5 cells. A
    // position of -1 adds nothing.
    int cells = 0;
    for (const CsvColumn& c : m_columns)
        cells = std::max(cells, c.physical + 1);
    return m_records.appendEmpty(cells);
}

int CsvTable::appendRecord(const QsoRecord& record)
{
    if (!m_open)
        throw std::logic_error("the file table is closed");
    if (!columnsInOrder()) {
        const int r = appendRecord();
        for (const FieldDef& f : QsoFields::all()) {
            if (m_fieldColumn[static_cast<std::size_t>(QsoFields::index(f.field))] >= 0)
                setValue(r, f.field, CsvCellCodec::fieldValue(record, f.field));
        }
        return r;
    }
    // Columns stand in definition order: the line is built in one go.
    buildLine(record);
    return m_records.appendLine(
        std::string_view(m_line.constData(), static_cast<std::size_t>(m_line.size())),
        m_lineSeps.data(), static_cast<int>(m_columns.size()) - 1);
}

// Requires columns in definition order, since cells are appended by column index and not by
// physical position.
void CsvTable::buildLine(const QsoRecord& record)
{
    std::vector<int>& columnField = m_columnField;
    // Turns the field-to-column map round, so that the columns can be walked from left to right.
    // Columns without a field keep -1.
    columnField.assign(m_columns.size(), -1);
    for (std::size_t f = 0; f < m_fieldColumn.size(); ++f) {
        if (m_fieldColumn[f] >= 0)
            columnField[static_cast<std::size_t>(m_fieldColumn[f])] = static_cast<int>(f);
    }
    std::vector<std::uint16_t>& seps = m_lineSeps;
    seps.resize(m_columns.empty() ? 0 : m_columns.size() - 1);
    m_line.clear();
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (i > 0) {
            // Taken before the separator is appended, so it is that separator's own offset: cells
            // "AB", "" and "C" give "AB;;C" with offsets 2 and 3.
            seps[i - 1] = static_cast<std::uint16_t>(m_line.size());
            m_line.append(CsvRecordStore::kSeparator);
        }
        // The cell stays empty, but its separator is already written, so later cells keep their
        // places.
        if (columnField[i] < 0)
            continue;
        const Field field = QsoFields::fromIndex(columnField[i]);
        CsvCellCodec::appendCell(m_line, record, field, m_columns[i], CsvFieldDef::fileField(field),
            *m_codePage, m_tableName);
    }
}

void CsvTable::setValue(int record, Field field, const FieldValue& value)
{
    if (record < 0 || record >= recordCount())
        throw std::out_of_range("no such record in the file table");
    const CsvColumn& column = columnOf(field);
    // Encoded before the store is touched, so a value that fails to encode leaves the record
    // unchanged.
    const QByteArray bytes = CsvCellCodec::encode(
        value, column, CsvFieldDef::fileField(field), *m_codePage, m_tableName);
    m_records.setCell(record, column.physical,
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString CsvTable::recordText(int record) const
{
    if (record < 0 || record >= recordCount())
        throw std::out_of_range("no such record in the file table");
    const std::string_view line = m_records.line(record);
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}
