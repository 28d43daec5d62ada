/*
 * Keeps the program's message and caption texts as hidden labels of a window, so that a text is
 * found by its label's object name and can be replaced by giving that label another text. The
 * constructor makes one label for each entry of the name list and of the text tables, some kept
 * here and some by the export and import code. A lookup then searches the window's children by
 * name and reads what the label holds at that moment. The window's child list is therefore the one
 * store: the tables give the starting texts, and later changes to them are not seen by labels
 * already made.
 */
#include "MessageLabels.h"

#include "AdifImport.h"
#include "EdiStatistics.h"
#include "ExportWarnings.h"

#include <QLabel>
#include <QWidget>

namespace {

// Gives the window one more hidden label that carries a text under a name. It doesn't check
// whether the name is taken: with two labels of the same name a lookup returns just one of them,
// so names have to differ across all the lists.
QLabel* makeLabel(QWidget* window, const QString& name, const QString& caption)
{
    // The window as parent owns the label and deletes it; the parent is also what makes it a
    // direct child, where the lookup searches.
    auto* label = new QLabel(window);
    label->setObjectName(name);
    // The default format guesses whether a text is rich text; fixed to plain text, a "<" in a
    // caption isn't taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    // Without an explicit hide, a child made before its window is shown would appear together with
    // it.
    label->hide();
    return label;
}

} // namespace

// The names whose labels start without wording of their own. The list is built on the first call
// and shared afterwards, so the reference stays valid while the program runs. A name added here
// gets its label from the constructor's first loop.
const QStringList& MessageLabels::messageNames()
{
    // msgSaveLog asks about unsaved changes; msgCharsetError refuses a character the log's
    // code page cannot hold; msgRecoverLog offers back a log a killed program left unsaved;
    // msgJournalError tells that the recovery journal can no longer be written; msgReplaceFile
    // asks before a save or an export replaces a file that exists (%1 is the file);
    // msgFillTimes asks before unwritten times are filled, msgFillTimesNone says none can be.
    static const QStringList names { QStringLiteral("msgDateError"), QStringLiteral("msgBandError"),
        QStringLiteral("msgModeError"), QStringLiteral("msgTimeError"),
        QStringLiteral("msgCancelEdit"), QStringLiteral("msgFieldError"),
        QStringLiteral("msgNewFile"), QStringLiteral("msgSaveChanges"), QStringLiteral("msgExit"),
        QStringLiteral("msgDeleteRecord"), QStringLiteral("msgSaveLog"),
        QStringLiteral("msgCharsetError"), QStringLiteral("msgRecoverLog"),
        QStringLiteral("msgJournalError"), QStringLiteral("msgReplaceFile"),
        QStringLiteral("msgFillTimes"), QStringLiteral("msgFillTimesNone") };
    return names;
}

// Makes all the labels at once, so it has to run before a text is looked up or replaced. The
// window must exist and has to outlast the lookups, which go through it. A second object on the
// same window would make every label again under the same names.
MessageLabels::MessageLabels(QWidget* window)
    : m_window(window)
{
    // The name serves as the caption too: until another text is set, msgExit reads "msgExit".
    for (const QString& name : messageNames())
        makeLabel(window, name, name);
    // The checks of the EDI export, in English until a language file gives another text.
    for (const auto& [name, text] : EdiMessages::englishTexts())
        makeLabel(window, name, text);
    // The warnings of the exports before they write.
    for (const auto& [name, text] : ExportWarnings::englishTexts())
        makeLabel(window, name, text);
    makeLabel(window, QStringLiteral("lbAllGridVisibleColumns"),
        QStringLiteral("lbAllGridVisibleColumns"));
    // Starts empty, not with its name: the label exists, so a lookup gives the empty text and
    // doesn't fall back to the name.
    makeLabel(window, QStringLiteral("lbAllGridSelectAll"), QString());
    for (const auto& [name, text] : liveTexts())
        makeLabel(window, name, text);
    for (const auto& [name, text] : adifTexts())
        makeLabel(window, name, text);
    // These pairs are kept by AdifImport, apart from the questions in adifTexts.
    for (const auto& [name, text] : AdifImport::texts())
        makeLabel(window, name, text);
    for (const auto& [name, text] : editTexts())
        makeLabel(window, name, text);
}

// Questions asked around an ADIF import and export, with their starting texts. With 3, 10 and 7
// for its markers, msgImportRefused reads "3 of the file's 10 record(s) cannot be imported. Import
// the other 7 all the same?" What No means differs from text to text: it imports nothing, adds the
// duplicates as well, or keeps the file's order. A new wording has to keep that sense.
const QList<std::pair<QString, QString>>& MessageLabels::adifTexts()
{
    static const QList<std::pair<QString, QString>> texts {
        { QStringLiteral("msgContestId"),
            QStringLiteral("CONTEST_ID of the ADIF file, an id of the ADIF contest list such as "
                           "CQ-WPX-CW (leave it empty for a contest the list does not have):") },
        { QStringLiteral("msgImportRefused"),
            QStringLiteral("%1 of the file's %2 record(s) cannot be imported. Import the other "
                           "%3 all the same? (No imports none of them.)") },
        { QStringLiteral("msgImportDuplicates"),
            QStringLiteral("%1 record(s) repeat QSOs already in the log (same call and band "
                           "within 5 minutes). Leave them out? (No adds them as well.)") },
        { QStringLiteral("msgImportOrder"),
            QStringLiteral("The records are not in time order. Add them sorted by time? (No "
                           "keeps the order of the file.)") },
    };
    return texts;
}

// Step texts are worded to fit inside a caption: lbStepDelete with 12 gives "delete of QSO 12",
// and lbUndoStep around it gives "&Undo delete of QSO 12". The "&" marks the menu's access key and
// is part of the stored text. The number of markers differs: lbStepEdit takes two values, the
// edited item first and the QSO second.
const QList<std::pair<QString, QString>>& MessageLabels::editTexts()
{
    // The captions of Edit > Undo and Redo: %1 of lbUndoStep and lbRedoStep is the step's text.
    static const QList<std::pair<QString, QString>> texts {
        { QStringLiteral("lbUndo"), QStringLiteral("&Undo") },
        { QStringLiteral("lbRedo"), QStringLiteral("&Redo") },
        { QStringLiteral("lbUndoStep"), QStringLiteral("&Undo %1") },
        { QStringLiteral("lbRedoStep"), QStringLiteral("&Redo %1") },
        { QStringLiteral("lbStepPost"), QStringLiteral("post of QSO %1") },
        { QStringLiteral("lbStepInsert"), QStringLiteral("insert of QSO %1") },
        { QStringLiteral("lbStepEdit"), QStringLiteral("edit of %1 in QSO %2") },
        { QStringLiteral("lbStepEditRecord"), QStringLiteral("edit of QSO %1") },
        { QStringLiteral("lbStepDelete"), QStringLiteral("delete of QSO %1") },
        { QStringLiteral("lbStepDeleteMany"), QStringLiteral("delete of %1 QSOs") },
        { QStringLiteral("lbStepImport"), QStringLiteral("import of %1 QSO(s)") },
        { QStringLiteral("lbStepMerge"), QStringLiteral("merge of %1 QSO(s)") },
        { QStringLiteral("lbStepTyping"), QStringLiteral("typing of QSO %1") },
        { QStringLiteral("lbStepEditMany"), QStringLiteral("edit of %1 QSOs") },
        { QStringLiteral("lbStepFillTimes"), QStringLiteral("filling in of %1 time(s)") },
    };
    return texts;
}

// Starting texts for the live figures, the log check and the filling of times. Some are frames for
// others: lbCheckLogRecord with 7 and the text of lbProblemLocatorMissing reads "QSO 7: no
// locator", and lbFillTimesBeforeFirst can take "QSOs 3 to 5" from lbFillTimesRange. The marker
// numbers tie each value to its place, so a rewording may move them but not renumber them.
const QList<std::pair<QString, QString>>& MessageLabels::liveTexts()
{
    // %1, %2 and %3 stand for the values each text names, in any order a language needs.
    static const QList<std::pair<QString, QString>> texts {
        { QStringLiteral("lbLiveBand"), QStringLiteral("Band %1: %2 QSOs, %3 squares, %4 points") },
        { QStringLiteral("lbLiveOdx"), QStringLiteral("ODX %1 %2 km") },
        { QStringLiteral("lbLiveNoStation"),
            QStringLiteral("no usable station locator in the options: no points") },
        { QStringLiteral("lbLiveDuplicate"),
            QStringLiteral("Duplicate: %1 on band %2 was worked at %3 (QSO %4)") },
        { QStringLiteral("lbLiveDistance"), QStringLiteral("%1: %2 km, %3 points") },
        { QStringLiteral("lbLiveNewSquare"), QStringLiteral("new square %1") },
        { QStringLiteral("lbLiveKnownSquare"), QStringLiteral("square %1 worked before") },
        { QStringLiteral("lbLiveBadLocator"), QStringLiteral("locator %1 cannot be scored") },
        { QStringLiteral("lbLiveMarkDuplicate"), QStringLiteral("D") },
        { QStringLiteral("lbLiveMarkNewSquare"), QStringLiteral("N") },
        { QStringLiteral("lbCheckLogTitle"), QStringLiteral("Check log") },
        { QStringLiteral("lbCheckLogReady"),
            QStringLiteral("No problems found: the log is ready to hand in.") },
        { QStringLiteral("lbCheckLogRecord"), QStringLiteral("QSO %1: %2") },
        { QStringLiteral("lbCheckLogStation"), QStringLiteral("Options: %1") },
        { QStringLiteral("lbCheckLogStops"), QStringLiteral("%1 (the EDI export stops here)") },
        { QStringLiteral("lbFillTimesEntry"), QStringLiteral("QSO %1: %2") },
        { QStringLiteral("lbFillTimesEntryDate"), QStringLiteral("QSO %1: %2 on %3") },
        { QStringLiteral("lbFillTimesMore"), QStringLiteral("and %1 more") },
        { QStringLiteral("lbFillTimesOne"), QStringLiteral("QSO %1") },
        { QStringLiteral("lbFillTimesRange"), QStringLiteral("QSOs %1 to %2") },
        { QStringLiteral("lbFillTimesBeforeFirst"),
            QStringLiteral("%1: left without a time (no written time before)") },
        { QStringLiteral("lbFillTimesAfterLast"),
            QStringLiteral("%1: left without a time (no written time after)") },
        { QStringLiteral("lbFillTimesGoesBack"),
            QStringLiteral(
                "%1: left without a time (the time after is earlier than the one before)") },
        { QStringLiteral("lbFillTimesUnreadable"),
            QStringLiteral("%1: left without a time (a time next to it cannot be read)") },
        { QStringLiteral("lbProblemStationLocatorMissing"),
            QStringLiteral("the station has no locator") },
        { QStringLiteral("lbProblemStationLocatorUnusable"),
            QStringLiteral("the station locator '%1' is not a six-character locator") },
        { QStringLiteral("lbProblemLocatorMissing"), QStringLiteral("no locator") },
        { QStringLiteral("lbProblemLocatorUnusable"),
            QStringLiteral("locator '%1' is not a six-character locator") },
        { QStringLiteral("lbProblemBandNotForEdi"),
            QStringLiteral("band %1 cannot be written as an EDI band (%2)") },
        { QStringLiteral("lbProblemTimeUnreadable"), QStringLiteral("time '%1' cannot be read") },
        { QStringLiteral("lbProblemTimeMissing"),
            QStringLiteral("no time: Log, Fill unwritten times gives it one") },
        { QStringLiteral("lbProblemDateMissing"),
            QStringLiteral("no date; the files would date the QSO 1899-12-30") },
        { QStringLiteral("lbProblemDuplicateCall"),
            QStringLiteral("%1 on band %2 again, first in QSO %3") },
        { QStringLiteral("lbProblemOutOfOrder"),
            QStringLiteral("%1 is earlier than %2 of QSO %3") },
        { QStringLiteral("lbProblemTimeGoesBack"),
            QStringLiteral(
                "%1 goes back more than 10 minutes from %2 of QSO %3: a misread time?") },
        { QStringLiteral("lbProblemSerialSentTwice"),
            QStringLiteral("serial number %1 sent again, first in QSO %3") },
        { QStringLiteral("lbProblemSerialSkipped"),
            QStringLiteral("serial number %1 was never sent") },
        { QStringLiteral("lbProblemSerialsSkipped"),
            QStringLiteral("serial numbers %1 to %2 were never sent") },
        { QStringLiteral("lbProblemSerialUnreadable"),
            QStringLiteral("serial number '%1' is not a number from 1 up") },
    };
    return texts;
}

// Finds a label by its exact object name, or gives null when the window has none.
QLabel* MessageLabels::label(const QString& name) const
{
    // Just the window's own children are searched, so a label of the same name inside a nested
    // panel or dialog is not picked up.
    return m_window->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

// Gives the label's present text, with markers such as %1 still unfilled. An unknown name comes
// back as it is, so a misspelt name shows up on screen and causes no failure; the result alone
// can't tell it from a label that still carries its own name.
QString MessageLabels::message(const QString& name) const
{
    const QLabel* l = label(name);
    return l ? l->text() : name;
}
