#include "EntryRules.h"

#include "EntryOptions.h"
#include "GridColumns.h"
#include "MessageTexts.h"
#include "Prompts.h"
#include "WorkingTable.h"

EntryRules::EntryRules(WorkingTable& table,
    GridColumns& columns,
    Prompts& prompts,
    const EntryOptions& options,
    const MessageTexts& messages)
    : m_table(table)
    , m_columns(columns)
    , m_prompts(prompts)
    , m_options(options)
    , m_messages(messages)
{
}

bool EntryRules::mdCsvLogBeforeInsert()
{
    if (!bLoading && m_table.recordCount() > 0 && !CheckRequiredColumns())
        return false;
    return true;
}

void EntryRules::mdCsvLogAfterInsert()
{
    SetDefaultRst();
    if (bLoading)
        return;
    m_columns.setCurrentColumn(0);
}

bool EntryRules::mdCsvLogBeforePost()
{
    if (!bLoading && !CheckRequiredColumns())
        return false;
    return true;
}

bool EntryRules::mdCsvLogBeforeCancel()
{
    bCheckCancel = false;
    return true;
}

bool EntryRules::CheckRequiredColumns()
{
    for (int column = 0; column < m_columns.columnCount(); ++column) {
        const Field field = m_columns.fieldAt(column);
        if (!m_table.isRequired(field) || !m_columns.isColumnVisible(column))
            continue;
        if (m_table.isFieldEmpty(field)) {
            m_prompts.error(m_messages.message(QStringLiteral("msgFieldError")) + u' '
                + m_columns.columnTitle(column));
            m_columns.setCurrentColumn(column);
            return false;
        }
    }
    return true;
}

void EntryRules::SetDefaultRst()
{
    const QString mode = m_table.text(Field::Mode);
    const bool phone = mode == u"AM" || mode == u"FM" || mode == u"SSB";
    const QString rst = phone ? QStringLiteral("59") : QStringLiteral("599");
    m_table.setText(Field::RstRcvd, rst);
    m_table.setText(Field::RstSent, rst);
}
