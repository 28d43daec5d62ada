#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class FileDialogs;
class QLineEdit;
class QToolButton;

// A file name edit with a browse button beside it. The button opens the save dialog at the
// file named in the edit; the chosen path replaces the text once the file check takes it (the
// replace question), and a path it refuses opens the dialog again at that path.
class FileNameEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    FileNameEdit(const QString& name, FileDialogs& dialogs, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // "Cabrillo files|*.cbr|All files|*"
    void setFilter(const QString& filter) { m_filter = filter; }
    // Asked about every path chosen with the browse button; empty takes every path.
    void setFileCheck(std::function<bool(const QString&)> check) { m_check = std::move(check); }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* browseButton() const { return m_browse; }

    // Opens the save dialog; false when it was cancelled.
    bool browse();

private:
    FileDialogs& m_dialogs;
    QString m_filter;
    std::function<bool(const QString&)> m_check;
    QLineEdit* m_edit;
    QToolButton* m_browse;
};
