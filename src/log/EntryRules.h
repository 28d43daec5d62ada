#pragma once

#include "TableEvents.h"

#include <QString>

class EntryOptions;
class GridColumns;
class MessageTexts;
class Prompts;
class WorkingTable;

// The rules that fill and check a QSO while it is typed: pre-fill from the record before,
// reports by mode, required columns, and the settling of a pending record.
class EntryRules : public TableEvents
{
public:
    EntryRules(WorkingTable& table,
        GridColumns& columns,
        Prompts& prompts,
        const EntryOptions& options,
        const MessageTexts& messages);

    // TableEvents
    bool beforeInsert(WorkingTable&) override { return mdCsvLogBeforeInsert(); }
    void afterInsert(WorkingTable&) override { mdCsvLogAfterInsert(); }
    bool beforePost(WorkingTable&) override { return mdCsvLogBeforePost(); }
    bool beforeCancel(WorkingTable&) override { return mdCsvLogBeforeCancel(); }

    bool mdCsvLogBeforeInsert();
    void mdCsvLogAfterInsert();
    bool mdCsvLogBeforePost();
    bool mdCsvLogBeforeCancel();

    // Tests every visible required column of the current record; reports the first empty
    // one and puts the cursor in it.
    bool CheckRequiredColumns();
    // Both reports by the record's mode: "59" for AM, FM and SSB, "599" otherwise.
    void SetDefaultRst();

    bool isLoading() const { return bLoading; }
    void setLoading(bool loading) { bLoading = loading; }
    void setCheckCancel(bool check) { bCheckCancel = check; }
    bool checkCancel() const { return bCheckCancel; }

private:
    WorkingTable& m_table;
    GridColumns& m_columns;
    Prompts& m_prompts;
    const EntryOptions& m_options;
    const MessageTexts& m_messages;

    bool bLoading = false;
    bool bCheckCancel = false;
};
