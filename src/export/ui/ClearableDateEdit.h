#pragma once

#include <QDate>
#include <QDateEdit>

// A date edit with a calendar whose date may be cleared: Delete or Backspace over the whole
// text (or over an empty edit) leaves it empty, and an empty edit shows nothing. Typing a digit
// into an empty edit starts from today's date; the calendar of an empty edit opens at today.
class ClearableDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit ClearableDateEdit(const QString& name, QWidget* parent = nullptr);

    // The date shown; an invalid date while the edit is empty.
    QDate selectedDate() const;
    // An invalid date, or day 0 of the log's dates, empties the edit.
    void setSelectedDate(const QDate& date);
    bool isEmpty() const;
    void clearDate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
