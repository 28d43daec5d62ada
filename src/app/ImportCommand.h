#pragma once

class EntryRules;
class FileDialogs;
class LogDocument;
class MessageTexts;
class Prompts;

// File > Import ADIF: the QSOs of an ADIF file added to the open log as one change, which the
// journal records and the unsaved flag marks. The user is asked only what the file makes a
// question of: whether to take the good records when some are refused (No keeps the file out
// whole), whether to leave out records that repeat QSOs of the log (Yes), and whether records out
// of time order are sorted. One box tells at the end what came in and what did not.
class ImportCommand
{
public:
    ImportCommand(LogDocument& document,
        EntryRules& rules,
        Prompts& prompts,
        FileDialogs& fileDialogs,
        const MessageTexts& messages);

    void aImportADIFExecute();

private:
    LogDocument& m_document;
    EntryRules& m_rules;
    Prompts& m_prompts;
    FileDialogs& m_fileDialogs;
    const MessageTexts& m_messages;
};
