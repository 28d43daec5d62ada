/*
 * Reads an ADIF file, puts up to three questions about its records and appends the chosen ones to
 * the log in a single call. The answers narrow one list: holding the file back leaves it empty,
 * and the order is only looked at after the duplicates are decided. The closing report is built
 * from the same result and answers.
 */
#include "ImportCommand.h"

#include "AdifImport.h"
#include "EntryRules.h"
#include "FileDialogs.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "Prompts.h"

ImportCommand::ImportCommand(LogDocument& document,
    EntryRules& rules,
    Prompts& prompts,
    FileDialogs& fileDialogs,
    const MessageTexts& messages)
    : m_document(document)
    , m_rules(rules)
    , m_prompts(prompts)
    , m_fileDialogs(fileDialogs)
    , m_messages(messages)
{
}

void ImportCommand::aImportADIFExecute()
{
    if (!m_rules.ConfirmPendingEdit())
        return;
    const std::optional<QString> path = m_fileDialogs.openFile(
        { QStringLiteral("ADIF files|*.adi;*.adif|All files|*"), {}, {}, {} });
    if (!path)
        return;
    const AdifImport importer(m_document.table(), m_messages);
    const AdifImport::Result result = importer.read(*path);
    const int taken = static_cast<int>(result.records.size());

    bool heldBack = false;
    // Not asked when every record was refused, since there is nothing to take; the report still
    // follows.
    if (result.refused > 0 && taken > 0) {
        heldBack = !m_prompts.question(m_messages.message(QStringLiteral("msgImportRefused"))
                                           .arg(result.refused)
                                           .arg(result.fileRecords)
                                           .arg(taken));
    }
    // Leaving them out is the answer a hurried Enter gives.
    bool withDuplicates = false;
    if (!heldBack && result.duplicates() > 0) {
        // The answer is negated because Yes means leaving the duplicates out.
        withDuplicates = !m_prompts.question(
            m_messages.message(QStringLiteral("msgImportDuplicates")).arg(result.duplicates()));
    }
    std::vector<QsoRecord> records;
    if (!heldBack) {
        records = AdifImport::chosen(result, AdifImport::Order::File, withDuplicates);
        const bool sorted = std::is_sorted(
            records.begin(), records.end(), [](const QsoRecord& a, const QsoRecord& b) {
                // Equal times count as in order. A record without a time sorts before those with
                // one, so finding it after a timed record brings up the question.
                return a.dateTime(Field::QsoDate) < b.dateTime(Field::QsoDate);
            });
        if (!sorted && m_prompts.question(m_messages.message(QStringLiteral("msgImportOrder"))))
            records = AdifImport::chosen(result, AdifImport::Order::Time, withDuplicates);
    }
    // Counted here because the next call moves the records away.
    const int added = static_cast<int>(records.size());
    if (!m_document.appendRecords(std::move(records)))
        return;
    m_prompts.message(importer.report(result, added, withDuplicates, heldBack));
}
