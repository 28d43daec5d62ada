#pragma once

#include "GridColumns.h"
#include "TranslatableGrid.h"

#include <QTableView>

class LogModel;
class QMenu;

// The log grid: shows the working table, keeps the grid's cursor and the table's cursor
// together, and tells the window about the keys that drive record entry. Its column titles come
// from the language file; it never writes them there (the hidden dbgLog1 does).
class LogGrid : public QTableView, public GridColumns, public TranslatableGrid
{
    Q_OBJECT

public:
    LogGrid(LogModel& model, QWidget* parent = nullptr);

    // GridColumns
    int columnCount() const override;
    Field fieldAt(int column) const override;
    bool isColumnVisible(int column) const override;
    QString columnTitle(int column) const override;
    int currentColumn() const override;
    void setCurrentColumn(int column) override;
    void refreshCurrentCell() override;

    // TranslatableGrid, by logical column
    bool writesTitles() const override { return false; }
    int titleCount() const override;
    QString titleFieldName(int column) const override;
    QString titleText(int column) const override;
    void setTitleText(int column, const QString& title) override;

    // Logical column of a field, for tests and the layout store.
    int logicalColumn(Field field) const;
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Hands an open cell editor's text to the table and closes the editor. False when the
    // text was refused: the editor stays open with what was typed.
    bool commitOpenEditor();

    // Shows or hides a column (by its logical index). A cursor in a column that is hidden
    // moves to the next visible column, so that nothing is typed into a cell nobody sees.
    void setColumnShown(int logical, bool shown);

    // The rows the user selected on purpose (Ctrl- or Shift-click, dragging, select-all),
    // in ascending order; empty when the only highlight is the cursor's own row.
    QList<int> userSelectedRows() const;

    // Captions of the corner menu's two entries.
    void setCornerMenuCaptions(const QString& visibleColumns, const QString& selectAll);
    QMenu* cornerMenu() const { return m_cornerMenu; }

Q_SIGNALS:
    void enterPressed();
    void escapePressed();
    void insertPressed();
    void appendRequested();

public Q_SLOTS:
    void selectAll() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    void handleKey(QKeyEvent* event);
    void followTableCursor(int row);
    // After a refused move the highlight goes back to the cursor's row, whatever the click
    // or key that asked for the move selected.
    void keepHighlightWithCursor();
    void buildCornerMenu();
    void showColumnMenu(const QPoint& globalPos);

    LogModel& m_model;
    QMenu* m_cornerMenu = nullptr;
    QMenu* m_columnsMenu = nullptr;
    QAction* m_selectAllAction = nullptr;
    bool m_syncing = false;
    // The table refused the last move of the cursor or put it on another row.
    bool m_moveRefused = false;
    // The highlight holds rows the user picked, not just the cursor's row.
    mutable bool m_userSelection = false;
};
