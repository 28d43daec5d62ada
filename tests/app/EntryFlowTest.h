#pragma once

#include "EntryOptions.h"
#include "MainWindowFixture.h"

#include <QObject>

// The four switches of the options dialog and the station call, set by each test.
struct EntrySwitches : EntryOptions
{
    bool skip = false;
    bool autoNumber = false;
    bool copyAdd = false;
    bool swl = false;
    bool later = false;
    QString call;
    bool skipFilledField() const override { return skip; }
    bool autoIncrementNumber() const override { return autoNumber; }
    bool copyNumberAdd() const override { return copyAdd; }
    bool swlMode() const override { return swl; }
    QString stationCall() const override { return call; }
    bool timesLater() const override { return later; }
};

// Whole QSOs typed with real key events into the real grid. The typist's shortcuts (the
// keys of a typical QSO, the moves to the ends of the log, the time shorthand) are in
// EntryFlowTypistTest.cpp.
class EntryFlowTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void skipFilledWalkJumpsOverTheReportsAndPostsAtTheEnd_data();
    void skipFilledWalkJumpsOverTheReportsAndPostsAtTheEnd();
    void enterMovesOneColumnRightWithoutSkipFilled();
    void prefillFollowsThePreviousMode_data();
    void prefillFollowsThePreviousMode();
    void serialNumberCountsTheLog();
    void typedTimesAreNormalisedOrRefused_data();
    void typedTimesAreNormalisedOrRefused();
    void typedDatesAreReadOrRefused_data();
    void typedDatesAreReadOrRefused();
    void enterInTheLastColumnMidLogPostsAndStays();
    void clickingAwayFromARefusedDateKeepsItForCorrection();
    void aCommandTakesWhatIsTypedInTheOpenCell();
    void movedAndHiddenColumnsAreWalkedInTheirNewOrder();
    void escapeAsksBeforeDroppingARecord_data();
    void escapeAsksBeforeDroppingARecord();
    void confirmPendingEditYesAndNo();
    void characterOutsideTheCodePageIsRefused();
    void pastedTextOutsideTheCodePageIsRefused();
    void aPasteOfSeveralLinesKeepsTheFirst_data();
    void aPasteOfSeveralLinesKeepsTheFirst();

    // EntryFlowTypistTest.cpp
    void twentyQsosByKeyboardOnly();
    void typicalVhfQsoKeyCount_data();
    void typicalVhfQsoKeyCount();
    void ctrlHomeAndCtrlEndKeepTheColumn_data();
    void ctrlHomeAndCtrlEndKeepTheColumn();
    void downAfterCtrlEndStartsTheNextQso();
    void minutesTypedAloneContinueTheHour_data();
    void minutesTypedAloneContinueTheHour();

    // EntryFlowSettlingTest.cpp
    void anUntouchedNewRecordIsPassedOver();
    void aTypedModeChangesThePrefilledReports_data();
    void aTypedModeChangesThePrefilledReports();
    void downOnTheLastRowTakesTheCellAndStartsANewRecord();
    void typingIntoAPostedRecordStartsEditingAtOnce();

    // EntryFlowPaperTest.cpp
    void minutesAloneLookPastUnwrittenTimes();
    void aPaperLogWithTimesEveryFifthQso_data();
    void aPaperLogWithTimesEveryFifthQso();

private:
    void typeQso(
        const QString& call, const QString& locator, const QString& time, const QString& rcvd);
    // Posts the record started at start-up as a complete QSO at this date and time.
    void postFirstQso(const QDate& date, const QString& time);

    // Set before the window is shown: showing starts the first record.
    EntrySwitches switches;
};
