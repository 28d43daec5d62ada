/*
 * Ties the recovery journal to the program's start and end. At start an orphaned journal is dealt
 * with first and this run's own is begun after it; at the end the own journal is discarded and
 * those set aside are removed. Write failures reported in between are passed through the event
 * queue before a box is shown.
 */
#include "JournalCommands.h"

#include "AppError.h"
#include "JournalRecovery.h"
#include "LogDocument.h"
#include "LogJournal.h"
#include "MessageTexts.h"
#include "Prompts.h"

JournalCommands::JournalCommands(
    LogDocument& document, Prompts& prompts, const MessageTexts& messages, QString folder)
    : m_document(document)
    , m_prompts(prompts)
    , m_messages(messages)
    , m_folder(std::move(folder))
{
}

JournalCommands::~JournalCommands() = default;

void JournalCommands::FormShow()
{
    // The search for an orphan comes before this run's journal exists. When a log was restored,
    // the journal is already running and the second call does nothing.
    recover();
    startJournal();
}

void JournalCommands::recover()
{
    JournalRecovery recovery(m_folder);
    if (!recovery.findOrphan())
        return;
    try {
        JournalReader::Result result = recovery.read(m_document, m_messages);
        if (!result.hasChanges) {
            recovery.remove();
            return;
        }
        if (!m_prompts.question(m_messages.message(QStringLiteral("msgRecoverLog")))) {
            recovery.setAside();
            return;
        }
        JournalRecovery::restore(m_document, std::move(result));
        // The log lives on in this run's journal, written before the old one goes.
        startJournal();
        // The old journal is removed only once the new one is reported durable within the limited
        // wait. Otherwise it is set aside, so the recovered log still has a copy on disk.
        if (m_journal && m_journal->waitDurable(5000))
            recovery.remove();
        else
            recovery.setAside();
    } catch (const AppError& e) {
        m_prompts.error(formatAppError(e));
        recovery.setAside();
    }
}

void JournalCommands::startJournal()
{
    if (m_journal)
        return;
    try {
        m_journal = std::make_unique<LogJournal>(m_document, m_folder);
    } catch (const AppError& e) {
        m_prompts.error(formatAppError(e));
        return;
    }
    // The path is captured by value, so a report that is handled late does not need the journal to
    // exist.
    m_journal->file().setFailureCallback([this, path = m_journal->path()](const QString& reason) {
        QMetaObject::invokeMethod(
            &m_reports, [this, path, reason] { journalFailureChanged(path, reason); },
            Qt::QueuedConnection);
    });
}

void JournalCommands::journalFailureChanged(const QString& path, const QString& reason)
{
    if (!reason.isEmpty())
        m_prompts.error(m_messages.message(QStringLiteral("msgJournalError")) + u'\n'
            + formatAppError(AppError(reason, path)));
}

void JournalCommands::FormClose()
{
    if (m_journal)
        m_journal->discard();
    m_journal.reset();
    JournalRecovery::removeSetAside(m_folder);
}
