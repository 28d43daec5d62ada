#include "LogItemDelegate.h"

#include "DateTimeText.h"
#include "LogModel.h"
#include "RegionalSettings.h"
#include "TypedCharacterFilter.h"
#include "WorkingTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

const char* const kInitialText = "scriblogInitialText";

QLineEdit* lineEditOf(QWidget* editor)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo: in an open cell, the cell's own typing.
enum class EditKey { None, Undo, Redo };

EditKey editKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers
        = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (key->key() == Qt::Key_Z && modifiers == Qt::ControlModifier)
        return EditKey::Undo;
    if ((key->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        || (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier))
        return EditKey::Redo;
    return EditKey::None;
}

} // namespace

LogItemDelegate::LogItemDelegate(const RegionalSettings& regional, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_regional(regional)
{
}

QWidget* LogItemDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const Field field = LogModel::fieldOfColumn(index.column());
    QWidget* editor = nullptr;
    if (field == Field::Band || field == Field::Mode) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(
            field == Field::Band ? QsoFields::bandPickList() : QsoFields::modePickList());
        combo->setMaxVisibleItems(field == Field::Band ? 13 : 20);
        // The pick list completes nothing on its own: what is typed is what is stored.
        combo->setCompleter(nullptr);
        combo->lineEdit()->installEventFilter(const_cast<LogItemDelegate*>(this));
        editor = combo;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (field == Field::Time)
            edit->setInputMask(m_regional.timeInputMask());
        else if (field == Field::Date)
            edit->setInputMask(m_regional.dateInputMask());
        editor = edit;
    }
    const auto* model = qobject_cast<const LogModel*>(index.model());
    if (model) {
        WorkingTable* table = &model->table();
        const bool masked = field == Field::Time || field == Field::Date;
        TypedCharacterFilter::install(lineEditOf(editor), [table, field, masked](QChar typed) {
            const QChar taken = table->keyPressed(field, typed);
            // In a masked cell a blank leaves an optional digit unfilled, as "_" does.
            return masked && taken == u' ' ? QChar(u'_') : taken;
        });
    }
    return editor;
}

void LogItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        // The first key typed replaces the pre-filled band or mode, as in every other cell.
        combo->lineEdit()->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
        edit->selectAll();
    }
    editor->setProperty(kInitialText, editorText(editor));
}

QString LogItemDelegate::editorText(const QWidget* editor)
{
    QLineEdit* edit = lineEditOf(const_cast<QWidget*>(editor));
    if (!edit)
        return {};
    QString text = edit->text();
    if (!edit->inputMask().isEmpty()) {
        // Unfilled positions of a masked cell are handed over as blanks.
        text = edit->displayText();
        text.replace(u'_', u' ');
    }
    return text;
}

void LogItemDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    m_lastCommitAccepted = true;
    const QString text = editorText(editor);
    if (text == editor->property(kInitialText).toString())
        return; // nothing was typed
    QLineEdit* edit = lineEditOf(editor);
    if (edit && !edit->inputMask().isEmpty() && !edit->hasAcceptableInput()) {
        // An incomplete masked cell cannot be left with Enter; elsewhere it is dropped. Minutes
        // typed alone into a time cell are the one incomplete text the rules read.
        const bool minutes = LogModel::fieldOfColumn(index.column()) == Field::Time
            && DateTimeText::minuteShorthand(text, m_regional);
        if (!minutes) {
            m_lastCommitAccepted = false;
            return;
        }
    }
    m_lastCommitAccepted = model->setData(index, text, Qt::EditRole);
    if (m_lastCommitAccepted)
        editor->setProperty(kInitialText, text);
}

void LogItemDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool LogItemDelegate::keepEditorOnFocusOut(QObject* object) const
{
    // A message box about the cell (a refused date, say) takes the focus for a moment.
    if (QApplication::activeModalWidget())
        return true;
    QWidget* editor = qobject_cast<QWidget*>(object);
    if (editor && qobject_cast<QComboBox*>(editor->parentWidget()))
        editor = editor->parentWidget();
    QWidget* viewport = editor ? editor->parentWidget() : nullptr;
    QWidget* view = viewport ? viewport->parentWidget() : nullptr;
    QWidget* next = QApplication::focusWidget();
    if (!view || (next != viewport && next != view))
        return false;
    // A click elsewhere in the grid: the grid's move to the other cell commits the text and,
    // when it is refused, keeps the editor. Committing here, before the move, would close the
    // editor and lose what was typed. A click on the same cell gives the focus back.
    // The call comes back through the grid's event queue: the editor's own queue is emptied
    // while the grid closes it, and a closing editor that took the focus back would hand it
    // on as Tab does, one cell to the right.
    QPointer<QWidget> kept(editor);
    QTimer::singleShot(0, view, [kept] {
        if (kept && kept->isVisible())
            kept->setFocus();
    });
    return true;
}

bool LogItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && keepEditorOnFocusOut(object))
        return true;
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // The log's Undo and Redo wait while a cell is open: the keys undo the cell's typing,
        // whatever keys the platform gives its line edits.
        const EditKey edit = editKey(static_cast<QKeyEvent*>(event));
        QLineEdit* line = lineEditOf(qobject_cast<QWidget*>(object));
        if (edit != EditKey::None && line) {
            if (event->type() == QEvent::KeyPress) {
                if (edit == EditKey::Undo)
                    line->undo();
                else
                    line->redo();
            }
            event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* editor = qobject_cast<QWidget*>(object);
    // The combo box's line edit reports to the combo box, which the view knows.
    if (editor && qobject_cast<QComboBox*>(editor->parentWidget()))
        editor = editor->parentWidget();

    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
        && !(key->modifiers() & Qt::AltModifier)) {
        // Up and Down leave the pick list's cell for the row above or below, as a plain cell
        // hands them to the grid; the list itself opens with Alt+Down or F4.
        QWidget* viewport = combo->parentWidget();
        if (QWidget* view = viewport ? viewport->parentWidget() : nullptr) {
            QCoreApplication::sendEvent(view, key);
            return true;
        }
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && editor) {
        // Enter commits the cell; a refused text keeps the editor open with what was typed.
        Q_EMIT const_cast<LogItemDelegate*>(this)->commitData(editor);
        if (!m_lastCommitAccepted)
            return true;
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        Q_EMIT enterCommitted();
        return true;
    }
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && editor) {
        // Tab moves on only with a text that was taken, as Enter does.
        Q_EMIT const_cast<LogItemDelegate*>(this)->commitData(editor);
        if (!m_lastCommitAccepted)
            return true;
    }
    if (key->key() == Qt::Key_Escape && editor) {
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    }
    return QStyledItemDelegate::eventFilter(editor ? editor : object, event);
}
