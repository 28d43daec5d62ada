#pragma once

#include "TableEvents.h"

#include <QChar>
#include <QString>

class EntryOptions;
class GridColumns;
class MessageTexts;
class Prompts;
class WorkingTable;

// The rules that fill and check a QSO while it is typed: pre-fill from the record before,
// reports by mode, required columns, typed dates and times, the walk of Enter through the
// cells, and the settling of a pending record.
class EntryRules : public TableEvents
{
public:
    EntryRules(WorkingTable& table,
        GridColumns& columns,
        Prompts& prompts,
        const EntryOptions& options,
        const MessageTexts& messages);

    // The texts of the user messages and the user's answers, for the commands that work with
    // these rules.
    const MessageTexts& messages() const { return m_messages; }
    Prompts& prompts() const { return m_prompts; }

    // The sent serial number a new record on this band is pre-filled with: the QSOs of the
    // log, or with serials per band those of the band, plus one.
    QString nextSerial(const QString& band) const;

    // TableEvents
    bool beforeInsert(WorkingTable&) override { return mdCsvLogBeforeInsert(); }
    void afterInsert(WorkingTable&) override { mdCsvLogAfterInsert(); }
    bool beforePost(WorkingTable&) override { return mdCsvLogBeforePost(); }
    bool beforeCancel(WorkingTable&) override { return mdCsvLogBeforeCancel(); }
    bool setFieldText(WorkingTable&, Field field, const QString& text, bool& handled) override;
    QChar keyPressed(WorkingTable&, Field, QChar key) override { return dbgLogKeyPress(key); }

    bool mdCsvLogBeforeInsert();
    void mdCsvLogAfterInsert();
    bool mdCsvLogBeforePost();
    bool mdCsvLogBeforeCancel();

    // A date or time typed into its cell. False when the text does not read; the field
    // then keeps its value and the user has seen why.
    bool mdLogLOG_DATESetText(const QString& text);
    bool mdLogLOG_TIMESetText(const QString& text);

    // Tests every visible required column of the current record; reports the first empty
    // one and puts the cursor in it.
    bool CheckRequiredColumns();
    // The first visible required column of the current record that is empty, without a
    // word to the user; -1 when there is none.
    int firstMissingColumn() const;
    // Both reports by the record's mode: "59" for AM, FM and SSB, "599" otherwise.
    void SetDefaultRst();
    static QString defaultRst(const QString& mode);

    // Settles a record still being typed before a command that needs a settled log.
    // False when the user wanted it posted and the post was refused: the command stops. A
    // record nobody typed into is not asked about: a new one stays pending, an unchanged
    // edit ends.
    bool ConfirmPendingEdit();
    // Enter in the grid, after the cell's text was taken: on to the next cell that needs
    // typing, or post the record at the end of the row.
    void MoveToNextCell();
    // A new record after the last one, for the typing that goes on after a command. Nothing
    // is started, and nothing said, while a record is pending or when the last record lacks
    // a required value: a command does not end with a refusal.
    void startRecordAfterLast();

    // A character typed into any cell, before the cell takes it: a small Latin letter becomes
    // its capital; a character the log's code page lacks is refused with a message and a
    // null character comes back.
    QChar dbgLogKeyPress(QChar key);

    // A character typed into the grid: Latin small letters become capitals, everything
    // else (digits, other scripts) is kept as typed.
    static QChar typedChar(QChar c);
    static QString typedText(const QString& text);

    bool isLoading() const { return bLoading; }
    void setLoading(bool loading) { bLoading = loading; }
    void setCheckCancel(bool check) { bCheckCancel = check; }
    // The options are read at the moment a rule runs; the dialog may come later than the rules.
    void setOptions(const EntryOptions& options) { m_options = &options; }
    bool checkCancel() const { return bCheckCancel; }

private:
    // A text for a text field, typed or pasted: its first line only, and only characters the
    // code page holds. False, after a message, when it holds others.
    bool takeText(Field field, const QString& text);
    // The reports follow a mode typed over the one they were pre-filled for.
    void followMode(const QString& modeBefore);
    // A serial still pre-filled for the band before follows the band typed now.
    void followBand(const QString& bandBefore);
    // Minutes typed alone continue the hour of the record before.
    bool takeMinutes(int minutes);
    // Shows which characters of the text the code page lacks; false when there are any.
    bool acceptCharacters(const QString& text);
    // A cell the cursor stops in: visible and still empty.
    bool needsTyping(int column) const;
    bool isLastColumn(int column) const;
    // Pre-fill that leaves a field without a value rather than storing an empty text.
    void prefill(Field field, const QString& text);

    WorkingTable& m_table;
    GridColumns& m_columns;
    Prompts& m_prompts;
    const EntryOptions* m_options;
    const MessageTexts& m_messages;

    // Taken from the current record when a new record is requested.
    QString OldDate;
    QString OldBand;
    QString OldMode;
    QString OldNumberAdd;

    bool bLoading = false;
    bool bCheckCancel = false;
};
