/*
 * Shows the working table to Qt's views without a copy of its rows: texts are read from the table
 * on demand, and edits go back to it through setData. As the table's observer it turns each
 * announced change into the matching model signal, with the "about to" call before the change and
 * its partner after it. Duplicate and new-square marks come from the live figures by record index,
 * except for the pending record, whose marks are set from outside.
 */
#include "LogModel.h"

#include "WorkingTable.h"

#include <QBrush>
#include <QColor>

namespace {

// Light enough to read black text over, plain enough to tell apart at a glance.
const QColor kDuplicateTint(255, 214, 214);
const QColor kNewSquareTint(208, 240, 208);

} // namespace

LogModel::LogModel(WorkingTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
    // Titles are stored by field, not by column, and start as the field names until setColumnTitle
    // replaces them.
    for (const FieldDef& def : QsoFields::all())
        m_titles[static_cast<std::size_t>(def.field)] = QString::fromLatin1(def.name);
    m_table.addObserver(this);
}

// The table would otherwise go on calling a destroyed observer; it must outlive the model for this
// call.
LogModel::~LogModel() { m_table.removeObserver(this); }

// The column is not checked here, so callers pass one from a valid index or test the range first,
// as headerData does.
Field LogModel::fieldOfColumn(int column)
{
    return QsoFields::gridColumns()[static_cast<std::size_t>(column)];
}

int LogModel::columnOfField(Field field)
{
    const auto& columns = QsoFields::gridColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == field)
            return static_cast<int>(i);
    }
    return -1;
}

void LogModel::setColumnTitle(Field field, const QString& title)
{
    m_titles[static_cast<std::size_t>(field)] = title;
    const int column = columnOfField(field);
    if (column >= 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QString LogModel::columnTitle(Field field) const
{
    return m_titles[static_cast<std::size_t>(field)];
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int LogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::BackgroundRole) {
        const LiveFigures::Marks marks = rowMarks(index.row());
        // Duplicate wins: a row with both marks is tinted across all its cells, its grid square
        // included.
        if (marks.duplicate)
            return QBrush(kDuplicateTint);
        if (marks.newSquare && fieldOfColumn(index.column()) == Field::GridSquare)
            return QBrush(kNewSquareTint);
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_table.rowText(index.row(), fieldOfColumn(index.column()));
}

void LogModel::setLiveFigures(const LiveFigures* figures)
{
    m_figures = figures;
    Q_EMIT marksChanged();
}

void LogModel::setPendingMarks(const LiveFigures::Marks& marks)
{
    m_pendingMarks = marks;
    Q_EMIT marksChanged();
}

void LogModel::setMarkLetters(const QString& duplicate, const QString& newSquare)
{
    m_duplicateLetter = duplicate;
    m_newSquareLetter = newSquare;
    Q_EMIT marksChanged();
}

// A pending insert takes up a row but has no record yet. Inserting at row 3, row 2 is record 2,
// row 3 gives -1 and row 4 is record 3. A record being edited keeps its own index.
int LogModel::recordIndexOfRow(int row) const
{
    if (m_table.isPending() && row == m_table.currentRow())
        return m_table.state() == WorkingTable::State::Insert ? -1 : row;
    if (m_table.state() == WorkingTable::State::Insert && row > m_table.currentRow())
        return row - 1;
    return row;
}

LiveFigures::Marks LogModel::rowMarks(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // Comes before the test of the figures, so the pending record shows its marks even while they
    // are being computed.
    if (m_table.isPending() && row == m_table.currentRow())
        return m_pendingMarks;
    // Figures still being computed have no marks to give yet; they repaint the rows when done.
    if (!m_figures || !m_figures->isReady())
        return {};
    return m_figures->marks(recordIndexOfRow(row));
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= kColumnCount)
            return {};
        return columnTitle(fieldOfColumn(section));
    }
    // The indicator column marks the pending record and the cursor's row, then the marks.
    QString indicator;
    // The pending row is also the cursor's row, so it is tested first. With "D" as the duplicate
    // letter, a pending insert that is a duplicate reads "*D".
    if (m_table.isPending() && section == m_table.currentRow())
        indicator = m_table.state() == WorkingTable::State::Insert ? QStringLiteral("*")
                                                                   : QStringLiteral("I");
    else if (section == m_table.currentRow())
        indicator = QStringLiteral("\u25B6");
    const LiveFigures::Marks marks = rowMarks(section);
    if (marks.duplicate)
        indicator += m_duplicateLetter;
    if (marks.newSquare)
        indicator += m_newSquareLetter;
    return indicator;
}

Qt::ItemFlags LogModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// The result tells the delegate whether the text was taken; false keeps the editor open.
bool LogModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Called from the view's event handling: nothing may be thrown through it.
    try {
        // The table reads and writes fields of its current record only, so it has to stand on this
        // row first.
        if (index.row() != m_table.currentRow() && !m_table.moveTo(index.row()))
            return false;
        const Field field = fieldOfColumn(index.column());
        const QString text = value.toString();
        // Equal text is not enough: a field without a value still goes to setTypedText.
        if (text == m_table.text(field) && m_table.currentRecord().hasValue(field))
            return true; // nothing typed: an unchanged cell does not start an edit
        return m_table.setTypedText(field, text);
    } catch (const std::exception& e) {
        Q_EMIT failed(QString::fromUtf8(e.what()));
    }
    return false;
}

void LogModel::rowAboutToBeInserted(int row)
{
    m_changingRows = true;
    beginInsertRows({}, row, row);
}

void LogModel::rowInserted(int)
{
    endInsertRows();
    m_changingRows = false;
}

void LogModel::rowAboutToBeRemoved(int row)
{
    // Raised before beginRemoveRows, since the selection model moves the cursor off the row during
    // that call and LogGrid::currentChanged must ignore it.
    m_changingRows = true;
    beginRemoveRows({}, row, row);
}

void LogModel::rowRemoved(int)
{
    endRemoveRows();
    m_changingRows = false;
}

// The row header is announced as well, because its mark letters may change with the record.
void LogModel::rowChanged(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, kColumnCount - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void LogModel::aboutToReset()
{
    m_changingRows = true;
    beginResetModel();
}

void LogModel::reset()
{
    // The flag falls only after this call, so whatever the views do in answer to the reset still
    // counts as part of it.
    endResetModel();
    m_changingRows = false;
}

void LogModel::refreshIndicator(int row)
{
    // Only the indicator of the cursor's row changes; repainting every row header of a
    // long log on each keystroke would make typing wait.
    if (row >= 0 && row < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void LogModel::currentChanged(int row)
{
    // The table names only the new row, so the old one is remembered here: from row 4 to 5, both
    // headers are repainted. A remembered row that no longer exists is skipped.
    refreshIndicator(m_indicatorRow);
    m_indicatorRow = row;
    refreshIndicator(row);
    Q_EMIT currentRowChanged(row);
}

void LogModel::stateChanged()
{
    // Starting or ending an edit changes the sign of the cursor's row, so its header is repainted.
    refreshIndicator(m_table.currentRow());
    Q_EMIT tableStateChanged();
}
