#pragma once

#include "LiveTexts.h"

#include <QDialog>

#include <vector>

class QListWidget;

// The problems of the log in a window of its own, one line each with its QSO number. Enter or
// a double-click on a line asks for the grid's cursor on that QSO; the window stays open so
// the typist can go down the list.
class CheckLogWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CheckLogWindow(QWidget* parent);

    // The lines of a check; with none, the one line says that the log is ready.
    void setLines(const std::vector<LiveTexts::CheckLine>& lines, const QString& readyText);
    QListWidget& list() const { return *m_list; }

Q_SIGNALS:
    // A line of this record (counting from 1) was chosen.
    void recordChosen(int record);

private:
    QListWidget* m_list;
};
