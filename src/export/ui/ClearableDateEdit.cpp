#include "ClearableDateEdit.h"

#include "DateTime.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The empty state is the edit's lowest date, shown as a blank. It is day 0 of the log's dates,
// which the exports write for a date that was cleared.
QDate emptyDate() { return DateTime::zeroDate(); }

} // namespace

ClearableDateEdit::ClearableDateEdit(const QString& name, QWidget* parent)
    : QDateEdit(parent)
{
    setObjectName(name);
    setCalendarPopup(true);
    setMinimumDate(emptyDate());
    // A blank, since an empty special text would switch the empty state off.
    setSpecialValueText(QStringLiteral(" "));
    setDate(emptyDate());
    calendarWidget()->installEventFilter(this);
}

QDate ClearableDateEdit::selectedDate() const { return isEmpty() ? QDate() : date(); }

void ClearableDateEdit::setSelectedDate(const QDate& value)
{
    setDate(value.isValid() && value > emptyDate() ? value : emptyDate());
}

bool ClearableDateEdit::isEmpty() const { return date() <= emptyDate(); }

void ClearableDateEdit::clearDate() { setDate(emptyDate()); }

void ClearableDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && (isEmpty() || lineEdit()->selectedText() == lineEdit()->text())) {
        clearDate();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (isEmpty() && typed.size() == 1 && typed[0].isDigit()) {
        // Typing into an empty edit starts from today, at the first section.
        setDate(QDate::currentDate());
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
    QDateEdit::keyPressEvent(event);
}

bool ClearableDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // An empty edit would open its calendar in December 1899.
    if (watched == calendarWidget() && event->type() == QEvent::Show && isEmpty()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}
