#pragma once

#include "LiveFigures.h"
#include "QsoFields.h"
#include "TableEvents.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>

class WorkingTable;

// The grid's view of the working table: one row per record (the pending new record at the
// place it was inserted), one column per grid field. Reads go straight to the table.
class LogModel : public QAbstractTableModel, private TableObserver
{
    Q_OBJECT

public:
    static constexpr int kColumnCount = 14;

    explicit LogModel(WorkingTable& table, QObject* parent = nullptr);
    ~LogModel() override;

    WorkingTable& table() const { return m_table; }
    // True while rows are being inserted, removed or reset: the views' cursor moves then
    // follow the table, they do not steer it.
    bool isChangingRows() const { return m_changingRows; }

    static Field fieldOfColumn(int column);
    static int columnOfField(Field field);

    // Column titles, by field; the field name until a translation sets one.
    void setColumnTitle(Field field, const QString& title);
    QString columnTitle(Field field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed text; false when a rule refused it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The live figures the rows take their marks from: a duplicate tints its row, a new large
    // square tints its locator, and both put a letter in the row indicator. The stored records
    // never change. The record being typed shows the marks it is given.
    void setLiveFigures(const LiveFigures* figures);
    void setPendingMarks(const LiveFigures::Marks& marks);
    void setMarkLetters(const QString& duplicate, const QString& newSquare);
    // The marks of a row: a posted record's from the figures, the pending record's as given.
    LiveFigures::Marks rowMarks(int row) const;
    // The record index of a row, or -1 for the pending new record.
    int recordIndexOfRow(int row) const;

Q_SIGNALS:
    void currentRowChanged(int row);
    void tableStateChanged();
    // A change typed into the grid failed with an error that no rule caught.
    void failed(const QString& message);
    // The marks of any row may have changed: the views repaint what they show, and the model
    // answers from the figures; nothing is done per row.
    void marksChanged();

private:
    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved(int row) override;
    void rowChanged(int row) override;
    void aboutToReset() override;
    void reset() override;
    void currentChanged(int row) override;
    void stateChanged() override;
    void refreshIndicator(int row);

    WorkingTable& m_table;
    std::array<QString, kFieldCount> m_titles;
    bool m_changingRows = false;
    int m_indicatorRow = -1;
    const LiveFigures* m_figures = nullptr;
    LiveFigures::Marks m_pendingMarks;
    QString m_duplicateLetter = QStringLiteral("D");
    QString m_newSquareLetter = QStringLiteral("N");
};
