#pragma once

#include "TranslatableGrid.h"

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

// A plain grid of named columns with no rows of its own: the main window's hidden dbgLog1. Each
// column's title shows its field name until the language file gives it one; it hands its titles
// to a new language file and keeps its column layout with the window's placement.
class DataGrid : public QTableView, public TranslatableGrid
{
    Q_OBJECT

public:
    DataGrid(const QString& name, const QStringList& fieldNames, QWidget* parent = nullptr);

    QStringList fieldNames() const { return m_fieldNames; }

    // TranslatableGrid
    bool writesTitles() const override { return true; }
    int titleCount() const override;
    QString titleFieldName(int column) const override;
    QString titleText(int column) const override;
    void setTitleText(int column, const QString& title) override;

private:
    QStringList m_fieldNames;
    QStandardItemModel* m_model;
};
