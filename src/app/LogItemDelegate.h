#pragma once

#include <QStyledItemDelegate>

struct RegionalSettings;

// In-place editors of the log grid: pick lists for band and mode that still take any text,
// masked edits for time and date, plain edits elsewhere. Every typed character goes through
// the entry rules of the working table before the editor takes it.
class LogItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LogItemDelegate(const RegionalSettings& regional, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent,
        const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(
        QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor,
        const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;

    // The editor's text as it would be handed to the field.
    static QString editorText(const QWidget* editor);
    // Whether the last commit was taken: a refused text keeps the cell editing.
    bool lastCommitAccepted() const { return m_lastCommitAccepted; }

Q_SIGNALS:
    // Enter was pressed in an editor whose text was taken; the grid walks on.
    void enterCommitted();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool keepEditorOnFocusOut(QObject* object) const;

    const RegionalSettings& m_regional;
    mutable bool m_lastCommitAccepted = true;
};
