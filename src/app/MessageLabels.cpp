#include "MessageLabels.h"

#include <QLabel>
#include <QWidget>

namespace {

QLabel* makeLabel(QWidget* window, const QString& name, const QString& caption)
{
    auto* label = new QLabel(window);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->hide();
    return label;
}

} // namespace

const QStringList& MessageLabels::messageNames()
{
    // msgSaveLog asks about unsaved changes; msgCharsetError refuses a character the log's
    // code page cannot hold; msgRecoverLog offers back a log a killed program left unsaved;
    // msgJournalError tells that the recovery journal can no longer be written.
    static const QStringList names { QStringLiteral("msgDateError"), QStringLiteral("msgBandError"),
        QStringLiteral("msgModeError"), QStringLiteral("msgTimeError"),
        QStringLiteral("msgCancelEdit"), QStringLiteral("msgFieldError"),
        QStringLiteral("msgNewFile"), QStringLiteral("msgSaveChanges"), QStringLiteral("msgExit"),
        QStringLiteral("msgDeleteRecord"), QStringLiteral("msgSaveLog"),
        QStringLiteral("msgCharsetError"), QStringLiteral("msgRecoverLog"),
        QStringLiteral("msgJournalError") };
    return names;
}

MessageLabels::MessageLabels(QWidget* window)
    : m_window(window)
{
    for (const QString& name : messageNames())
        makeLabel(window, name, name);
    makeLabel(window, QStringLiteral("lbAllGridVisibleColumns"),
        QStringLiteral("lbAllGridVisibleColumns"));
    makeLabel(window, QStringLiteral("lbAllGridSelectAll"), QString());
}

QLabel* MessageLabels::label(const QString& name) const
{
    return m_window->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

QString MessageLabels::message(const QString& name) const
{
    const QLabel* l = label(name);
    return l ? l->text() : name;
}
