#include "LogGrid.h"

#include "LogItemDelegate.h"
#include "LogModel.h"
#include "WorkingTable.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

LogGrid::LogGrid(LogModel& model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("dbgLog"));
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // Once sections can be dragged, visual and logical columns differ: the GridColumns methods
    // take visual positions, setColumnShown and the title methods logical ones.
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Room for the cursor's sign and the duplicate and new-square letters side by side.
    verticalHeader()->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("\u25B6DN")) + 8);
    // Works only after setModel, since the header has no sections to size before.
    setColumnWidth(logicalColumn(Field::Call), 98);
    // The whole row is highlighted; the cell that takes the next keystroke stands out in it.
    setStyleSheet(
        QStringLiteral("QTableView::item:focus { background: palette(base); color: palette(text);"
                       " border: 2px solid palette(highlight); }"));

    connect(&model, &LogModel::currentRowChanged, this, &LogGrid::followTableCursor);
    // Only the rows on screen are painted again; the model answers their marks from the figures.
    connect(&model, &LogModel::marksChanged, this, [this] {
        viewport()->update();
        verticalHeader()->viewport()->update();
    });
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
        [this](const QPoint& pos) { showColumnMenu(horizontalHeader()->mapToGlobal(pos)); });
    // A click on a row indicator selects through the grid's own handler, connected before.
    connect(
        verticalHeader(), &QHeaderView::sectionPressed, this, &LogGrid::keepHighlightWithCursor);
    buildCornerMenu();
}

// The columns menu is refilled whenever it is about to show, so it follows the present order,
// titles and hidden state. Both captions stay empty until setCornerMenuCaptions.
void LogGrid::buildCornerMenu()
{
    m_cornerMenu = new QMenu(this);
    m_columnsMenu = m_cornerMenu->addMenu(QString());
    connect(m_columnsMenu, &QMenu::aboutToShow, this, [this] {
        m_columnsMenu->clear();
        const QHeaderView* header = horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            QAction* a = m_columnsMenu->addAction(
                m_model.headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
            a->setCheckable(true);
            // Set before toggled is connected; the other way round, filling the menu would already
            // call setColumnShown.
            a->setChecked(!isColumnHidden(logical));
            connect(a, &QAction::toggled, this,
                [this, logical](bool on) { setColumnShown(logical, on); });
        }
    });
    // The call is virtual, so it lands in LogGrid::selectAll and marks the rows as the user's
    // choice.
    m_selectAllAction = m_cornerMenu->addAction(QString(), this, &QTableView::selectAll);
    // The button in the corner of the headers opens the menu instead of selecting all.
    if (auto* corner = findChild<QAbstractButton*>()) {
        // Drops the view's own connection, which would select all rows on the click that opens the
        // menu.
        corner->disconnect();
        connect(corner, &QAbstractButton::clicked, this, [this, corner] {
            m_cornerMenu->popup(corner->mapToGlobal(corner->rect().bottomLeft()));
        });
    }
}

void LogGrid::setCornerMenuCaptions(const QString& visibleColumns, const QString& selectAll)
{
    m_columnsMenu->setTitle(visibleColumns);
    m_selectAllAction->setText(selectAll);
}

void LogGrid::showColumnMenu(const QPoint& globalPos) { m_columnsMenu->popup(globalPos); }

// The column is hidden first, so the search for a new place skips it. It looks to the right, then
// to the left: with the cursor at visual 2 of 0 to 4 and 3 hidden, it goes to 4; with 3 and 4
// hidden, to 1. When no column is left visible, the cursor stays.
void LogGrid::setColumnShown(int logical, bool shown)
{
    setColumnHidden(logical, !shown);
    const QModelIndex current = currentIndex();
    if (shown || !current.isValid() || current.column() != logical)
        return;
    const QHeaderView* header = horizontalHeader();
    const int from = header->visualIndex(logical);
    int to = -1;
    for (int visual = from + 1; visual < header->count() && to < 0; ++visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            to = visual;
    }
    for (int visual = from - 1; visual >= 0 && to < 0; --visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            to = visual;
    }
    if (to >= 0)
        setCurrentColumn(to);
}

QList<int> LogGrid::userSelectedRows() const
{
    QList<int> rows;
    if (!m_userSelection)
        return rows;
    // The selection model promises no order for the rows, hence the sort below.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LogGrid::selectAll()
{
    QTableView::selectAll();
    m_userSelection = true;
}

// The view asks here how a key or click changes the highlight, so this is also where
// m_userSelection is kept; it is mutable because the method is const.
QItemSelectionModel::SelectionFlags LogGrid::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    if (event && event->type() == QEvent::KeyPress) {
        // Ctrl+Home and Ctrl+End take the highlight along, as every other move of the cursor.
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End)
            && key->modifiers() == Qt::ControlModifier)
            command = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    // Ctrl toggles rows, Shift and dragging select a range: the user picks rows. A plain move
    // of the cursor replaces the highlight with the cursor's row.
    if (command & (QItemSelectionModel::Toggle | QItemSelectionModel::Current))
        m_userSelection = true;
    else if (command & QItemSelectionModel::Clear)
        m_userSelection = false;
    // A command with none of the tested bits, such as NoUpdate, leaves the highlight alone and
    // therefore the flag too.
    return command;
}

QModelIndex LogGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if ((action == MoveHome || action == MoveEnd) && (modifiers & Qt::ControlModifier)
        && current.isValid()) {
        // The first or the last record, in the column the cursor stands in: a typist who goes
        // to the end of the log goes on typing calls, not own callsigns.
        const int row = action == MoveHome ? 0 : m_model.rowCount() - 1;
        // A valid current index means there is at least one row, so the row is never negative:
        // with 250 records Ctrl+End gives 249.
        return m_model.index(row, current.column());
    }
    return QTableView::moveCursor(action, modifiers);
}

void LogGrid::keepHighlightWithCursor()
{
    if (!m_moveRefused || m_syncing)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        // Changes only the selection, not the current index, so currentChanged is not called
        // again.
        selectionModel()->select(
            current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_userSelection = false;
}

void LogGrid::mousePressEvent(QMouseEvent* event)
{
    // Must be cleared before the base call, because that call runs currentChanged, which may raise
    // it.
    m_moveRefused = false;
    QTableView::mousePressEvent(event);
    keepHighlightWithCursor();
}

// The flag is not cleared here or on release: after a refused press, dragging on would otherwise
// build a range from the row that was refused.
void LogGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    keepHighlightWithCursor();
}

void LogGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    keepHighlightWithCursor();
}

int LogGrid::columnCount() const { return LogModel::kColumnCount; }

int LogGrid::logicalColumn(Field field) const { return LogModel::columnOfField(field); }

// Takes a position on screen: with logical column 4 dragged to the front, fieldAt(0) gives the
// field of column 4. The position must lie below columnCount(), which counts hidden columns too.
Field LogGrid::fieldAt(int column) const
{
    return LogModel::fieldOfColumn(horizontalHeader()->logicalIndex(column));
}

bool LogGrid::isColumnVisible(int column) const
{
    return !isColumnHidden(horizontalHeader()->logicalIndex(column));
}

QString LogGrid::columnTitle(int column) const
{
    return m_model
        .headerData(horizontalHeader()->logicalIndex(column), Qt::Horizontal, Qt::DisplayRole)
        .toString();
}

int LogGrid::titleCount() const { return LogModel::kColumnCount; }

QString LogGrid::titleFieldName(int column) const
{
    return QsoFields::name(LogModel::fieldOfColumn(column));
}

QString LogGrid::titleText(int column) const
{
    return m_model.columnTitle(LogModel::fieldOfColumn(column));
}

void LogGrid::setTitleText(int column, const QString& title)
{
    m_model.setColumnTitle(LogModel::fieldOfColumn(column), title);
}

int LogGrid::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? horizontalHeader()->visualIndex(current.column()) : 0;
}

// The row comes from the table, not from the view, and without a current record nothing happens.
// While m_syncing is up, currentChanged neither commits an open editor nor moves the table.
void LogGrid::setCurrentColumn(int column)
{
    const int row = m_model.table().currentRow();
    if (row < 0)
        return;
    const int logical = horizontalHeader()->logicalIndex(column);
    m_syncing = true;
    // Within the same row only the cell changes; NoUpdate keeps the rows the user has selected.
    if (currentIndex().row() == row)
        selectionModel()->setCurrentIndex(
            m_model.index(row, logical), QItemSelectionModel::NoUpdate);
    else
        setCurrentIndex(m_model.index(row, logical));
    m_syncing = false;
    scrollTo(currentIndex());
}

// An open editor is closed without a commit, so the typed text gives way to the stored value.
void LogGrid::refreshCurrentCell()
{
    // The cell always paints the stored value; only an open editor could hide it.
    if (isEditing()) {
        if (QWidget* editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    viewport()->update();
}

void LogGrid::followTableCursor(int row)
{
    // A move that began in the grid comes back here with the row already current, and ends here.
    if (row < 0 || (currentIndex().isValid() && currentIndex().row() == row))
        return;
    const int logical = currentIndex().isValid() ? currentIndex().column() : 0;
    m_syncing = true;
    setCurrentIndex(m_model.index(row, logical));
    m_syncing = false;
    scrollTo(currentIndex());
}

// With no editor open there is nothing to refuse, so the answer is true. commitData runs the
// delegate's setModelData before it returns, which makes lastCommitAccepted valid on the next
// line.
bool LogGrid::commitOpenEditor()
{
    QWidget* editor = currentIndex().isValid() ? indexWidget(currentIndex()) : nullptr;
    auto* delegate = qobject_cast<LogItemDelegate*>(itemDelegate());
    if (!editor || !delegate)
        return true;
    commitData(editor);
    if (!delegate->lastCommitAccepted())
        return false;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void LogGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Leaving a cell whose typed text is refused keeps the cursor and the editor there.
    auto* delegate = qobject_cast<LogItemDelegate*>(itemDelegate());
    QWidget* editor = previous.isValid() && !m_syncing ? indexWidget(previous) : nullptr;
    if (editor && delegate) {
        commitData(editor);
        if (!delegate->lastCommitAccepted()) {
            m_syncing = true;
            // Enters currentChanged again with m_syncing up, which goes no further than the base
            // class. The outer call returns without telling the base class of the refused move,
            // since that would close the editor being kept.
            selectionModel()->setCurrentIndex(
                previous, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_syncing = false;
            m_moveRefused = true;
            editor->setFocus();
            return;
        }
    }
    QTableView::currentChanged(current, previous);
    // While rows are inserted, removed or reset, Qt shifts the current index itself; passing that
    // on would move the table in the middle of its own change.
    if (m_syncing || m_model.isChangingRows() || !current.isValid())
        return;
    WorkingTable& table = m_model.table();
    // A move along the row leaves a pending record pending.
    if (current.row() == table.currentRow())
        return;
    // Leaving a pending record settles it; a refused post keeps the cursor where it was.
    const int column = current.column();
    bool moved = false;
    try {
        moved = table.moveTo(current.row());
    } catch (const std::exception& e) {
        Q_EMIT m_model.failed(QString::fromUtf8(e.what()));
    }
    // Success alone is not enough, as the table may stand on another row than the one asked for.
    // The cursor then goes to the table's row, in the new column after a successful move and in
    // the old one after a refusal.
    if (moved && table.currentRow() == current.row())
        return; // the user's selection stands
    m_syncing = true;
    setCurrentIndex(m_model.index(table.currentRow(), moved ? column : previous.column()));
    m_syncing = false;
    m_moveRefused = true;
}

void LogGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // A posted record went into editing with the first key typed into its cell; a cell
    // abandoned with Escape before anything reached the record ends that edit again.
    WorkingTable& table = m_model.table();
    if (hint == QAbstractItemDelegate::RevertModelCache
        && table.state() == WorkingTable::State::Edit && !table.isModified())
        table.cancel();
}

// handleKey returns from several places; wrapping it here restores the highlight after a refused
// move on each of those paths.
void LogGrid::keyPressEvent(QKeyEvent* event)
{
    m_moveRefused = false;
    handleKey(event);
    keepHighlightWithCursor();
}

void LogGrid::handleKey(QKeyEvent* event)
{
    // Down on the last row starts a new record, also from a cell being typed: the command
    // takes the cell's text first, as Down on every other row does by leaving the cell.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier
        && currentIndex().row() == m_model.rowCount() - 1) {
        Q_EMIT appendRequested();
        return;
    }
    if (!isEditing()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT enterPressed();
            return;
        case Qt::Key_Escape:
            Q_EMIT escapePressed();
            return;
        case Qt::Key_Insert:
            if (event->modifiers() == Qt::NoModifier) {
                Q_EMIT insertPressed();
                return;
            }
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}
