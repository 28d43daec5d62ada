#pragma once

#include <QObject>
#include <QString>

#include <memory>

class LogDocument;
class LogJournal;
class MessageTexts;
class Prompts;

// The recovery journal as the program meets it: at start, a log left unsaved by a program that
// was killed or lost its power is offered back (msgRecoverLog); then this run's journal follows
// the document until the program ends on purpose. No journal trouble stops the start: it is
// shown and the program goes on, without a journal if it must. A journal that cannot be written
// later (a full disk, its folder deleted) is told once, typing goes on, and a save that empties
// it again ends the trouble.
class JournalCommands
{
public:
    JournalCommands(
        LogDocument& document, Prompts& prompts, const MessageTexts& messages, QString folder);
    ~JournalCommands();
    JournalCommands(const JournalCommands&) = delete;
    JournalCommands& operator=(const JournalCommands&) = delete;

    // Yes brings the log back as it was after its last post, with its file name, unsaved; No
    // sets the journal aside (renamed, not deleted). A journal that does not read is shown and
    // set aside.
    void FormShow();
    // The program ends after the save question: this run's journal and those set aside go.
    void FormClose();

    // This run's journal; null before FormShow or when it could not be made.
    LogJournal* journal() const { return m_journal.get(); }
    QString folder() const { return m_folder; }

private:
    // The journal's writes started to fail (reason) or work again (empty): a failure is shown
    // once, on the thread of the window.
    void journalFailureChanged(const QString& path, const QString& reason);
    void recover();
    void startJournal();

    LogDocument& m_document;
    Prompts& m_prompts;
    const MessageTexts& m_messages;
    QString m_folder;
    // Receives the journal worker's reports on this object's thread; it outlives the journal,
    // whose worker sends them.
    QObject m_reports;
    std::unique_ptr<LogJournal> m_journal;
};
