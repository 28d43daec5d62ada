#pragma once

#include <QStyledItemDelegate>

class CodePage;
class MessageTexts;
class Prompts;
struct RegionalSettings;

// In-place editors of the log grid: pick lists for band and mode that still take any text,
// masked edits for time and date, plain edits elsewhere. Typed Latin letters become
// capitals; a character the log's code page cannot hold is refused.
class LogItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    LogItemDelegate(const RegionalSettings& regional,
        const CodePage& codePage,
        Prompts& prompts,
        const MessageTexts& messages,
        QObject* parent = nullptr);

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
    bool acceptTypedText(const QString& text) const;
    bool keepEditorOnFocusOut(QObject* object) const;

    const RegionalSettings& m_regional;
    const CodePage& m_codePage;
    Prompts& m_prompts;
    const MessageTexts& m_messages;
    mutable bool m_lastCommitAccepted = true;
};
