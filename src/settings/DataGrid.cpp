/*
 * Builds a table whose model has one column for each field name and no rows. Titles live in the
 * model's horizontal header and field names in a separate list, so retitling a column leaves its
 * field name intact.
 */
#include "DataGrid.h"

#include <QHeaderView>
#include <QStandardItemModel>

DataGrid::DataGrid(const QString& name, const QStringList& fieldNames, QWidget* parent)
    : QTableView(parent)
    , m_fieldNames(fieldNames)
    , m_model(new QStandardItemModel(0, static_cast<int>(fieldNames.size()), this))
{
    setObjectName(name);
    for (int column = 0; column < fieldNames.size(); ++column)
        m_model->setHeaderData(column, Qt::Horizontal, fieldNames[column]);
    setModel(m_model);
    horizontalHeader()->setSectionsMovable(true);
}

int DataGrid::titleCount() const { return static_cast<int>(m_fieldNames.size()); }

// A column out of range gives an empty string.
QString DataGrid::titleFieldName(int column) const { return m_fieldNames.value(column); }

QString DataGrid::titleText(int column) const
{
    return m_model->headerData(column, Qt::Horizontal).toString();
}

void DataGrid::setTitleText(int column, const QString& title)
{
    m_model->setHeaderData(column, Qt::Horizontal, title);
}
