#include "TypedCharacterFilter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

TypedCharacterFilter::TypedCharacterFilter(QLineEdit* edit, Rule rule)
    : QObject(edit)
    , m_edit(edit)
    , m_rule(std::move(rule))
{
    edit->installEventFilter(this);
    auto* combo = qobject_cast<QComboBox*>(edit->parentWidget());
    if (combo && combo->lineEdit() == edit) {
        m_combo = combo;
        combo->installEventFilter(this);
    }
}

TypedCharacterFilter* TypedCharacterFilter::install(QLineEdit* edit, Rule rule)
{
    return new TypedCharacterFilter(edit, std::move(rule));
}

bool TypedCharacterFilter::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched != m_edit && watched != m_combo) || event->type() != QEvent::KeyPress
        || m_edit->isReadOnly())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint()
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QChar typed = text[0];
    const QChar taken = m_rule(typed);
    if (taken.isNull())
        return true; // refused; the rule has said why
    if (taken == typed)
        return false;
    // The edit takes the other character as if it had been typed: it replaces a selection,
    // fills the next position of a mask and can be undone.
    m_edit->insert(QString(taken));
    return true;
}
