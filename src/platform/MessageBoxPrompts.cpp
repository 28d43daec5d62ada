/*
 * Each prompt opens a modal dialog over m_parent and blocks until the user answers. The yes/no
 * questions, the error box and the plain message go through runBox, while text() sets up a
 * QInputDialog of its own, since it needs an entry line. Either way the text format is set to
 * plain before exec().
 */
#include "MessageBoxPrompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

int runBox(QWidget* parent,
    QMessageBox::Icon icon,
    const QString& title,
    const QString& text,
    QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    // Built as an object because the static QMessageBox functions leave the text format at Qt's
    // default, which guesses markup from the content.
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

MessageBoxPrompts::MessageBoxPrompts(QWidget* parent)
    : m_parent(parent)
{
}

bool MessageBoxPrompts::question(const QString& text)
{
    // Escape or closing the box counts as No.
    return runBox(m_parent, QMessageBox::Question, QString(), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

Prompts::Answer MessageBoxPrompts::questionYesNoCancel(const QString& text)
{
    const int result = runBox(m_parent, QMessageBox::Question, QString(), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (result == QMessageBox::Yes)
        return Answer::Yes;
    if (result == QMessageBox::No)
        return Answer::No;
    // Escape and the close button also end here.
    return Answer::Cancel;
}

void MessageBoxPrompts::error(const QString& text)
{
    runBox(m_parent, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok,
        QMessageBox::Ok);
}

void MessageBoxPrompts::message(const QString& text)
{
    runBox(m_parent, QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
        QMessageBox::Ok);
}

std::optional<QString> MessageBoxPrompts::text(const QString& label, const QString& value)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(QApplication::applicationName());
    dialog.setLabelText(label);
    dialog.setTextValue(value);
    // The label comes from the language file: plain text, never markup.
    for (QLabel* shown : dialog.findChildren<QLabel*>())
        shown->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // May be an empty string when the user cleared the line and pressed OK, which is distinct from
    // nullopt.
    return dialog.textValue();
}
