#pragma once

#include "JournalReader.h"

#include <QString>

class LogDocument;
class MessageTexts;

// Finds a journal left behind by a program that is gone, brings its log back or sets it aside.
// Journals of programs still running are locked by them and never touched; the journal found
// stays locked by this object until it is recovered, set aside or released, so two programs
// starting at once never take the same one.
class JournalRecovery
{
public:
    explicit JournalRecovery(const QString& folder);
    ~JournalRecovery();
    JournalRecovery(const JournalRecovery&) = delete;
    JournalRecovery& operator=(const JournalRecovery&) = delete;

    // Takes the newest ownerless journal that holds changes; ownerless journals without any
    // are deleted on the way. False when there is none.
    bool findOrphan();
    QString path() const { return m_path; }

    // Reads the journal taken, its base file through `document`'s code page and loading
    // rules. Throws AppError when it does not read.
    JournalReader::Result read(const LogDocument& document, const MessageTexts& messages) const;
    // Puts the log read into the document: the records, the file name, marked unsaved.
    static void restore(LogDocument& document, JournalReader::Result result);

    // Renames the journal taken so that it is no longer offered; it is kept until the next
    // clean exit (removeSetAside).
    void setAside();
    // Deletes the journal taken (its log lives on in the new journal).
    void remove();
    // Lets the journal taken go, untouched.
    void release();

    // Deletes the journals set aside in folder.
    static void removeSetAside(const QString& folder);
    static constexpr const char* kSetAsideSuffix = ".aside";

private:
    QString m_folder;
    QString m_path;
    int m_fd = -1;
};
