/*
 * Stacks a plain-text label over a line edit and forwards the text and label accessors to those
 * two children.
 */
#include "LabelledEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LabelledEdit::LabelledEdit(const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_edit(new QLineEdit(this))
{
    setObjectName(name);
    // Texts from the language file are shown as they are, never as markup.
    m_label->setTextFormat(Qt::PlainText);
    // The object name serves as the caption until setLabelText replaces it.
    m_label->setText(name);
    m_label->setBuddy(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    // Focus given to this widget goes on to the edit.
    setFocusProxy(m_edit);
}

QString LabelledEdit::text() const { return m_edit->text(); }

void LabelledEdit::setText(const QString& text) { m_edit->setText(text); }

QString LabelledEdit::labelText() const { return m_label->text(); }

void LabelledEdit::setLabelText(const QString& text) { m_label->setText(text); }
