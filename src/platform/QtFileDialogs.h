#pragma once

#include "FileDialogs.h"

class QWidget;

// File dialogs of the toolkit: the platform's native dialog where there is one, Qt's own
// otherwise. A path typed into the name field and confirmed with Enter is taken as chosen.
class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget* parent);

    std::optional<QString> openFile(const Request& request) override;
    std::optional<QString> saveFile(const Request& request) override;

    // "CSV files|*.csv" becomes "CSV files (*.csv)".
    static QString toQtFilter(const QString& filter);

private:
    QWidget* m_parent;
};
