/*
 * Runs the ADIF, Cabrillo and EDI exports and the map command against a fresh main window for each
 * test, then checks the files, prompts and opened pages they leave behind. A test fills the
 * station options with setStation, puts QSOs into the grid with post, queues the answers for
 * prompts and save dialogs, and only then fires the command, because the command runs to its end
 * inside that call. Commands with a dialog of their own go through withDialog, whose callback
 * plays the user. Results are read from the fixture's shared prompts, dialogs and desktop
 * recorders and from the temporary folders.
 */
#include "ExportCommands.h"
#include "AdifWriter.h"
#include "ByteSink.h"
#include "ClearableDateEdit.h"
#include "DialogKeys.h"
#include "EntryRules.h"
#include "FileNameEdit.h"
#include "IniFile.h"
#include "LabelledEdit.h"
#include "MainWindowFixture.h"
#include "MapCommand.h"
#include "MessageLabels.h"
#include "ModalDialog.h"
#include "TExportCBR.h"
#include "TExportEDI.h"
#include "TOptions.h"
#include "TableQsoSource.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

// The export commands and the map command through the real window: the dialogs driven with
// keys and clicks, the save dialogs, questions and the desktop answered by a script, and the
// files compared with what the writers give for the same values.
class ExportCommandsTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init and cleanup around each test function and also around each row of a
    // data-driven one, so no row sees the log, options or files of the row before.
    void init();
    void cleanup();

    void adifAsksForTheFileAndWritesTheLog();
    void adifCancelledWritesNothing();
    void adifThatCannotBeWrittenSaysWhyAndLeavesNoFile();
    void cabrilloDialogFilledByTheUserWritesTheGoldenFile();
    void cabrilloRefusedCancelKeepsTheRecordAndShowsNoDialog();
    void cabrilloWithABrokenTemplateSaysWhyAndLeavesNoFile();
    // Qt Test pairs a slot with its rows by the _data suffix: the two names must stay the same up
    // to it, or the test runs without rows and QFETCH fails.
    void ediChecksStopBeforeTheDialog_data();
    void ediChecksStopBeforeTheDialog();
    void ediDialogFilledByTheUserWritesTheGoldenFile();
    void ediTwoBandsWriteAFileForEachBand();
    void ediWritesCyrillicInLatinLettersWhenAskedAndNothingOnCancel();
    void ediCancelledDialogWritesNothing();
    void ediOnABandWithoutAWholeNumberEndsAfterTheDialogWithoutAFile_data();
    void ediOnABandWithoutAWholeNumberEndsAfterTheDialogWithoutAFile();
    void aFileNameTypedIntoTheDialog_data();
    void aFileNameTypedIntoTheDialog();
    void cabrilloWithoutAnyTemplateSaysSo();
    void cabrilloKeepsOperatorsAndClubAndTakesNameAndEmailFromTheOptions();
    void mapGoesToTheServiceWhenOneIsSet();
    void mapWritesItsOwnPageByDefault();
    void mapStopsWhenThePendingRecordIsRefused();

private:
    // One grid row as the user would type it. The members are bare pointers that post reads before
    // it returns, so text built at run time must stay alive for the length of that call.
    struct Qso
    {
        const char* date;
        const char* time;
        const char* call;
        const char* locator;
        const char* mode;
        // A single report for both directions: post writes it to RstSent and to RstRcvd.
        const char* rst;
        const char* sent;
        const char* rcvd;
        const char* band;
    };
    void post(const Qso& qso);
    // Fires the menu action directly. The slots run before this returns, modal dialogs included,
    // so the checks can follow on the next line.
    void trigger(const char* name) { w->action(QString::fromLatin1(name))->trigger(); }
    // Triggers the command and hands its dialog to `drive` once it is open and has the
    // keyboard; a dialog still open afterwards is cancelled, so a failing drive cannot hang
    // the test. False when no dialog opened.
    template <typename Dialog>
    bool withDialog(const char* command, const std::function<void(Dialog&)>& drive);
    void setStation(const StationData& station);
    // Builds a path in the temporary documents folder without creating anything there, so it
    // serves both for names to be chosen and for files expected afterwards.
    QString documents(const QString& name) const { return m_documents->filePath(name); }
    static QByteArray fixture(const QString& name);

    // The three folders are held by pointer so that init can make new ones and cleanup can delete
    // them at a fixed point, after the window is gone.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_documents;
    std::unique_ptr<QTemporaryDir> m_cache;
    // Becomes null by itself when the dialog is deleted, which is how a test can tell that a
    // command freed its dialog.
    QPointer<QWidget> m_lastDialog;
};

// The default locale is process-wide and has to be set before the first window is built; otherwise
// code that reads the default QLocale would follow the settings of the machine running the tests.
void ExportCommandsTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

// Order matters here: the folders are filled before the window is created with their paths, and
// the station is set last because the options form belongs to the created window.
void ExportCommandsTest::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_documents = std::make_unique<QTemporaryDir>();
    m_cache = std::make_unique<QTemporaryDir>();
    // The program's language file, and two templates of our own beside it.
    QVERIFY(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("Scriblog.lng"),
        m_program->filePath("Scriblog.lng")));
    QVERIFY(QDir(m_program->path()).mkdir("Cabrillo"));
    // Example.txt has a colon in each line. Broken.txt lacks it in the second, "MODE2", and that
    // is the text the Cabrillo export must quote in its error.
    for (const auto& [name, text] :
        { std::pair { "Example.txt", "FREQ:5\r\nMODE:2\r\nMYNUMBER:3\r\n" },
            std::pair { "Broken.txt", "FREQ:5\r\nMODE2\r\n" } }) {
        QFile file(m_program->filePath(QStringLiteral("Cabrillo/") + QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Configuration and program files share one temporary folder. Settings stored by a test, such
    // as the map address or the Cabrillo club, therefore vanish with it and cannot reach the next
    // test.
    QVERIFY(createWindow(MainWindowServices { .configFolder = m_program->path(),
        .programFolder = m_program->path(),
        .documentsFolder = m_documents->path(),
        .cacheFolder = m_cache->path() }));
    showWindow();
    // A prompt at start-up would use up or mix with the answers that tests queue later, so the
    // start has to be silent.
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    QVERIFY(settleEmptyLog());
    // The default station has just a call and a locator. The EDI tests that keep it thus meet the
    // question about empty values unless they stop earlier.
    StationData station;
    station.call = QStringLiteral("UA3ABC");
    station.locator = QStringLiteral("KO85TS");
    setStation(station);
}

void ExportCommandsTest::cleanup()
{
    // The window goes first, since it was given the paths of these folders and may still use them
    // while closing.
    destroyWindow();
    m_cache.reset();
    m_documents.reset();
    m_program.reset();
}

// Writes all nine fields, so a member left empty in the argument clears what an earlier call had
// put there. A test that wants to change one value and keep the rest sets that field directly.
void ExportCommandsTest::setStation(const StationData& station)
{
    TOptions& o = forms->options();
    o.leCall()->setText(station.call);
    o.leLocator()->setText(station.locator);
    o.leName()->setText(station.name);
    o.leAddress()->setText(station.address);
    o.leZipCode()->setText(station.zipCode);
    o.leCity()->setText(station.city);
    o.leCountry()->setText(station.country);
    o.leEmail()->setText(station.email);
    o.leEquipment()->setText(station.equipment);
}

void ExportCommandsTest::post(const Qso& qso)
{
    // Fills the record that is already being edited, if there is one, and appends a new one
    // otherwise. A failed QVERIFY leaves only this helper: the failure is recorded, but the
    // calling test goes on with its next line.
    WorkingTable& t = w->table();
    if (!t.isPending())
        QVERIFY(t.append());
    t.setText(Field::Date, QString::fromLatin1(qso.date));
    t.setText(Field::Time, QString::fromLatin1(qso.time));
    t.setText(Field::Call, QString::fromLatin1(qso.call));
    t.setText(Field::GridSquare, QString::fromLatin1(qso.locator));
    t.setText(Field::Mode, QString::fromLatin1(qso.mode));
    t.setText(Field::RstSent, QString::fromLatin1(qso.rst));
    t.setText(Field::RstRcvd, QString::fromLatin1(qso.rst));
    t.setText(Field::NumberSent, QString::fromLatin1(qso.sent));
    t.setText(Field::NumberRcvd, QString::fromLatin1(qso.rcvd));
    t.setText(Field::Band, QString::fromLatin1(qso.band));
    // Posting ends the edit, so the next call appends a row of its own instead of overwriting this
    // one.
    QVERIFY(t.post());
}

template <typename Dialog>
bool ExportCommandsTest::withDialog(const char* command, const std::function<void(Dialog&)>& drive)
{
    // The command is passed as a callable because it blocks while the dialog is open; drive has to
    // run from within that wait. The address of m_lastDialog is handed over so that the caller can
    // still ask about the dialog after it has closed.
    return withModalDialog<Dialog>([this, command] { trigger(command); }, drive, &m_lastDialog);
}

QByteArray ExportCommandsTest::fixture(const QString& name)
{
    // The path is joined from adjacent literals at compile time, so SCRIBLOG_TEST_DATA must be
    // defined by the build as a quoted string.
    return TestFiles::readBytes(QStringLiteral(SCRIBLOG_TEST_DATA "/export/") + name);
}

namespace {

// Key events go to whichever widget has the focus, hence the focus call before the typing. Text
// already in the widget is not cleared.
void typeInto(QWidget* widget, const QString& text)
{
    DialogKeys::focus(widget);
    DialogKeys::type(text);
}

} // namespace

// The call has a slash, which cannot stand in a file name: UA3ABC/P must be proposed as
// UA3ABC-P.adi.
void ExportCommandsTest::adifAsksForTheFileAndWritesTheLog()
{
    StationData station;
    station.call = QStringLiteral("UA3ABC/P");
    station.locator = QStringLiteral("KO85TS");
    setStation(station);
    post({ "13.12.2010", "09:05", "RA3XYZ", "KO91AB", "CW", "599", "001", "012", "144" });
    post({ "13.12.2010", "09:10", "R3A/P", "", "SSB", "59", "002", "1234", "433" });
    // A QSO still being typed: the command asks whether to post it.
    QVERIFY(w->table().append());
    w->table().setText(Field::Call, QStringLiteral("DL1ABC"));
    w->table().setText(Field::Time, QStringLiteral("09:15"));
    // The pending record leads to one question, and Yes posts it, so the log goes from two records
    // to three before anything is written. The name chosen next has no extension, yet the file is
    // looked for as contest.adi.
    prompts.answerYes();
    dialogs.choose(documents("contest"));
    trigger("aExportADIF");

    QCOMPARE(prompts.questions(), QStringList { w->messages().message("msgSaveChanges") });
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(" | ")));
    QCOMPARE(w->table().recordCount(), 3);
    QCOMPARE(dialogs.requests().size(), std::size_t(1));
    const FileDialogs::Request& request = dialogs.requests().front();
    QCOMPARE(request.filter, QStringLiteral("ADIF files|*.adi"));
    QCOMPARE(request.folder, m_documents->path());
    QCOMPARE(request.fileName, QStringLiteral("UA3ABC-P.adi"));

    // The expected bytes come from the same writer over the same table, so this comparison proves
    // that the command passes on the right log, code page and regional settings. The literal
    // checks below pin the format itself.
    ByteArraySink expected;
    AdifWriter::write(
        expected, TableQsoSource(w->table()), w->table().codePage(), w->regionalSettings());
    const QByteArray written = TestFiles::readBytes(documents("contest.adi"));
    QCOMPARE(written, expected.bytes());
    // The number in an ADIF tag is the length of the value: R3A/P has five characters. The 433
    // typed as the band of that QSO gives an empty band field, written with length 0.
    QVERIFY(written.contains("<CALL:5>R3A/P"));
    QVERIFY(written.contains("<BAND:0><MODE:3>SSB"));
    QCOMPARE(written.count("<EOR>\r\n"), 3); // the record that was being typed is in
    QVERIFY(written.contains("<CALL:6>DL1ABC"));
    QVERIFY(desktop.files.isEmpty()); // ADIF opens nothing afterwards
}

void ExportCommandsTest::adifCancelledWritesNothing()
{
    post({ "13.12.2010", "09:05", "RA3XYZ", "KO91AB", "CW", "599", "1", "12", "144" });
    // Cancelling the save dialog is a normal way out: it was shown once, nothing is written, and
    // the user gets no message about it.
    dialogs.cancel();
    trigger("aExportADIF");
    QCOMPARE(dialogs.requests().size(), std::size_t(1));
    QVERIFY(QDir(m_documents->path()).isEmpty());
    QVERIFY(prompts.texts().isEmpty());
}

void ExportCommandsTest::adifThatCannotBeWrittenSaysWhyAndLeavesNoFile()
{
    post({ "13.12.2010", "09:05", "RA3XYZ", "KO91AB", "CW", "599", "1", "12", "144" });
    // A folder already holds the name.
    QVERIFY(QDir(m_documents->path()).mkdir("taken.adi"));
    dialogs.choose(documents("taken.adi"));
    trigger("aExportADIF");
    QCOMPARE(prompts.errors().size(), 1);
    QVERIFY2(prompts.errors().front().contains("taken.adi"), qPrintable(prompts.errors().front()));
    // Hidden entries are listed too, so a temporary file left beside the target would show up
    // here. The folder that held the name must survive as it was.
    QCOMPARE(
        QDir(m_documents->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "taken.adi" });
    QVERIFY(QFileInfo(documents("taken.adi")).isDir());
}

void ExportCommandsTest::cabrilloDialogFilledByTheUserWritesTheGoldenFile()
{
    StationData station;
    station.call = QStringLiteral("UA3ABC");
    station.locator = QStringLiteral("KO85TS");
    station.address = QString::fromUtf8("Москва, ул. Ленина 1");
    station.equipment = QString::fromUtf8("IC-7300, 100 Вт");
    setStation(station);
    post({ "16.03.2024", "12:05", "DL1ABC", "", "CW", "599", "7", "", "3.5" });
    post({ "16.03.2024", "12:05", "DL1ABC", "", "PSK31", "599", "1234", "", "10" });

    // Copied out of the callback because the dialog no longer exists when withDialog returns.
    QString title;
    const bool opened = withDialog<TExportCBR>("aExportCabrillo", [&](TExportCBR& d) {
        title = d.windowTitle();
        // The dialog opens with proposals: the file name from the station's call and the start
        // from the date and time of the QSOs.
        QCOMPARE(d.fileName(), documents("UA3ABC.cbr"));
        QCOMPARE(d.dpeDateBegin()->text(), QStringLiteral("16.03.2024 12:05"));
        typeInto(d.leContestName(), "RDXC");
        DialogKeys::clickItem(d.cbFormat(), "Example.txt");
        // Only digits are typed and the field places them in its own layout: 160320241200 stands
        // for 16.03.2024 12:00. The whole proposal of 12:05 is replaced.
        typeInto(d.dpeDateBegin(), "160320241200");
        typeInto(d.dpeDateEnd(), "170320241159");
        // The lists are found by object name, so renaming a widget in the dialog breaks this
        // table. Typing the start of an item is enough to select it, as with NON here.
        const std::pair<const char*, const char*> choices[]
            = { { "cbCAssisted", "NON" }, { "cbCBand", "80M" }, { "cbCMode", "CW" },
                  { "cbCOperator", "SINGLE" }, { "cbCPower", "LOW" }, { "cbCStation", "FIXED" },
                  { "cbCTransmiter", "ONE" }, { "cbCOverlay", "ROOKIE" } };
        for (const auto& [list, typed] : choices)
            typeInto(d.findChild<QComboBox*>(list), QString::fromLatin1(typed));
        // The equipment is already filled from the options. Ctrl+End moves behind that text, and
        // Return starts a second line in this multi-line field instead of accepting the dialog.
        DialogKeys::focus(d.memEquipment());
        DialogKeys::key(Qt::Key_End, Qt::ControlModifier);
        DialogKeys::key(Qt::Key_Return);
        DialogKeys::type(QString::fromUtf8("Диполь 2x20 м"));
        QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    });
    QVERIFY(opened);
    QCOMPARE(title, QStringLiteral("Cabrillo export")); // translated when it opened
    QVERIFY(!m_lastDialog); // freed after the export
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    const QByteArray expected = fixture("cabrillo_example.cbr");
    // Guards the comparison below: if the golden file were not found, two empty arrays would count
    // as equal.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(TestFiles::readBytes(documents("UA3ABC.cbr")), expected);
    QCOMPARE(desktop.files, QStringList { documents("UA3ABC.cbr") });
}

// With a record still being typed, Cabrillo asks whether to cancel the edit, where ADIF asks
// whether to save it. No means going back to the record: it stays pending with its call, and the
// export ends.
void ExportCommandsTest::cabrilloRefusedCancelKeepsTheRecordAndShowsNoDialog()
{
    post({ "16.03.2024", "12:05", "DL1ABC", "", "CW", "599", "7", "", "3.5" });
    QVERIFY(w->table().append());
    w->table().setText(Field::Call, QStringLiteral("OK1XYZ"));
    prompts.answerNo();
    // The callback is empty because it must not run; the false result is what is being tested.
    const bool opened = withDialog<TExportCBR>("aExportCabrillo", [](TExportCBR&) {});
    QVERIFY(!opened);
    QCOMPARE(prompts.questions(), QStringList { w->messages().message("msgCancelEdit") });
    QVERIFY(w->table().isPending());
    QCOMPARE(w->table().text(Field::Call), QStringLiteral("OK1XYZ"));
}

void ExportCommandsTest::cabrilloWithABrokenTemplateSaysWhyAndLeavesNoFile()
{
    post({ "16.03.2024", "12:05", "DL1ABC", "", "CW", "599", "7", "", "3.5" });
    // No template is picked here: Broken.txt is first in the list and already current, so pressing
    // OK uses it.
    const bool opened = withDialog<TExportCBR>("aExportCabrillo", [](TExportCBR& d) {
        QCOMPARE(d.cbFormat()->currentText(), QStringLiteral("Broken.txt")); // listed first
        QCOMPARE(d.cbFormat()->itemText(1), QStringLiteral("Example.txt"));
        typeInto(d.categoryList(QStringLiteral("CATEGORY-POWER")), "LOW");
        QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    });
    QVERIFY(opened);
    QCOMPARE(prompts.errors().size(), 1);
    QVERIFY2(prompts.errors().front().contains("Error Cabrillo format mapping - MODE2"),
        qPrintable(prompts.errors().front()));
    // The template fails during the export, after OK, and even then no half-written file may
    // remain or be opened.
    QVERIFY(QDir(m_documents->path()).isEmpty());
    QVERIFY(desktop.files.isEmpty());
}

// Each row spoils one thing and leaves the rest valid, so the message can come from one check
// only. The flaws in a QSO are put in the second one, which is why the messages say QSO 2.
void ExportCommandsTest::ediChecksStopBeforeTheDialog_data()
{
    QTest::addColumn<QString>("stationLocator");
    QTest::addColumn<QString>("secondLocator");
    QTest::addColumn<QString>("secondBand");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing locator") << "KO85TS"
                                     << ""
                                     << "144" << QStringLiteral("No locator in QSO 2");
    QTest::newRow("a band EDI cannot name")
        << "KO85TS"
        << "KO91AB"
        << "3.5" << QStringLiteral("Band 3.5 cannot be written as an EDI band (QSO 2)");
    QTest::newRow("five characters")
        << "KO85TS"
        << "KO91A"
        << "144" << QStringLiteral("The locator of QSO 2 is not a six-character locator: KO91A");
    QTest::newRow("no station locator")
        << ""
        << "KO91AB"
        << "144" << QStringLiteral("The station has no locator in the options (field Locator)");
}

void ExportCommandsTest::ediChecksStopBeforeTheDialog()
{
    QFETCH(QString, stationLocator);
    QFETCH(QString, secondLocator);
    QFETCH(QString, secondBand);
    QFETCH(QString, message);
    // Changes just the locator; the call set by init stays.
    forms->options().leLocator()->setText(stationLocator);
    post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "144" });
    // Named arrays keep the bytes alive while the record built below points into them.
    const QByteArray locator = secondLocator.toLatin1();
    const QByteArray band = secondBand.toLatin1();
    post({ "04.06.2011", "14:30", "RA3XYZ", locator.constData(), "CW", "599", "2", "17",
        band.constData() });
    const bool opened = withDialog<TExportEDI>("aExportEDI", [](TExportEDI&) {});
    // The checks run before the dialog, so the user is not made to fill it in for a log that
    // cannot be exported. No save dialog appears either.
    QVERIFY(!opened);
    QCOMPARE(prompts.errors(), QStringList { message });
    QVERIFY(dialogs.requests().empty());
    QVERIFY(QDir(m_documents->path()).isEmpty());
}

void ExportCommandsTest::ediDialogFilledByTheUserWritesTheGoldenFile()
{
    StationData station;
    station.call = QStringLiteral("UA3ABC");
    station.locator = QStringLiteral("KO85TS");
    station.name = QString::fromUtf8("Иван Петров");
    station.address = QString::fromUtf8("ул. Ленина 1");
    station.zipCode = QStringLiteral("101000");
    station.city = QString::fromUtf8("Москва");
    station.country = QString::fromUtf8("Россия");
    station.email = QStringLiteral("ua3abc@example.org");
    station.equipment = QStringLiteral("IC-9700");
    setStation(station);
    post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "430" });
    post({ "04.06.2011", "14:30", "RA3XYZ", "KO91AB", "CW", "599", "2", "17", "430" });
    post({ "05.06.2011", "02:00", "SP2XYZ", "KO04AA", "AM", "59", "3", "1", "430" });

    // Chosen without an extension: the export adds .edi, as the comparison at the end shows.
    const QString chosen = documents("fd-2011");
    dialogs.choose(chosen);
    // The section is left empty and the name and address are Cyrillic: No writes them as
    // they are.
    prompts.answerNo();
    const bool opened = withDialog<TExportEDI>("aExportEDI", [&](TExportEDI& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("EDI (REG1TEST) export"));
        // The period is proposed from the log: the first QSO is on 4 June and the last on 5 June.
        QCOMPARE(d.dpeBegin()->selectedDate(), QDate(2011, 6, 4));
        QCOMPARE(d.dpeEnd()->selectedDate(), QDate(2011, 6, 5));
        // Typed without setting the focus first, so this also checks that the dialog opens with
        // the cursor in the contest name.
        DialogKeys::type("FD");
        QTest::mouseClick(d.feFile()->browseButton(), Qt::LeftButton);
        DialogKeys::tabTo(d.spBandFactor());
        // Selects the factor already in the box, so that 2 replaces it and is not added to its
        // digits. Return then accepts the dialog.
        DialogKeys::key(Qt::Key_A, Qt::ControlModifier);
        DialogKeys::type("2");
        DialogKeys::key(Qt::Key_Return);
    });
    QVERIFY(opened);
    // The browse button's file did not exist: nothing was asked, at the browse or at OK; the
    // export asked about what robots refuse.
    QCOMPARE(prompts.texts(),
        QStringList { "These values of the file are empty, and contest robots may refuse it: "
                      "PSect.\nThese values hold characters outside ASCII, which contest robots "
                      "refuse: PAdr1, RName, RCity, RCoun.\nWrite them in Latin letters (Yes), as "
                      "they are (No), or not at all (Cancel)?" });
    QCOMPARE(dialogs.requests().size(), std::size_t(1));
    const QByteArray expected = fixture("edi_430_factor2.edi");
    QVERIFY(!expected.isEmpty());
    QCOMPARE(TestFiles::readBytes(chosen + ".edi"), expected);
    // The file is handed to the desktop under its full name, with the extension that the user did
    // not type.
    QCOMPARE(desktop.files, QStringList { chosen + ".edi" });
}

// Two bands typed into one grid: a file for each, named after the band, each opened.
void ExportCommandsTest::ediTwoBandsWriteAFileForEachBand()
{
    forms->options().leLocator()->setText(QStringLiteral("KO85TS"));
    post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "144" });
    post({ "04.06.2011", "14:10", "UR5ABC", "KN88LS", "SSB", "59", "2", "6", "1300" });
    // The same call as the first QSO on 144, in small letters. It must still count as a duplicate:
    // the file for 144 holds two records but one valid QSO, and the repeat gets 0 points and the
    // mark D.
    post({ "04.06.2011", "14:20", "ur5abc", "KN88LS", "SSB", "59", "3", "7", "144" });
    const QString chosen = documents("fd.edi");
    prompts.answerYes(); // no section, no e-mail: write all the same
    const bool opened = withDialog<TExportEDI>("aExportEDI", [&](TExportEDI& d) {
        // The proposed name is selected and overtyped with a full path. With two bands, fd.edi
        // serves as a pattern, and the band goes before the extension: fd-144.edi and fd-1300.edi.
        DialogKeys::focus(d.feFile());
        DialogKeys::key(Qt::Key_A, Qt::ControlModifier);
        DialogKeys::type(chosen);
        DialogKeys::key(Qt::Key_Return);
    });
    QVERIFY(opened);
    QCOMPARE(prompts.questions().size(), 1);
    QVERIFY(prompts.errors().isEmpty());
    // The folder listing is sorted by name, so 1300 comes before 144 here, while the files are
    // opened with 144 first. The two expected lists differ in order for that reason.
    QCOMPARE(QDir(m_documents->path()).entryList(QDir::Files),
        (QStringList { "fd-1300.edi", "fd-144.edi" }));
    const QByteArray twoMeters = TestFiles::readBytes(documents("fd-144.edi"));
    QVERIFY(twoMeters.contains("\r\nPBand=144 MHz\r\n"));
    QVERIFY(twoMeters.contains("\r\nCQSOs=1;1\r\n"));
    QVERIFY(twoMeters.contains("\r\n[QSORecords;2]\r\n"));
    QVERIFY(twoMeters.contains(";KN88LS;0;;;;D\r\n"));
    const QByteArray gigahertz = TestFiles::readBytes(documents("fd-1300.edi"));
    // Bands from 1 GHz up are named in gigahertz with a decimal comma: 1300 becomes 1,3 GHz, while
    // 144 stays in MHz.
    QVERIFY(gigahertz.contains("\r\nPBand=1,3 GHz\r\n"));
    QVERIFY(gigahertz.contains("\r\n[QSORecords;1]\r\n"));
    QCOMPARE(desktop.files, (QStringList { documents("fd-144.edi"), documents("fd-1300.edi") }));
}

void ExportCommandsTest::ediWritesCyrillicInLatinLettersWhenAskedAndNothingOnCancel()
{
    StationData station;
    station.call = QStringLiteral("UA3ABC");
    station.locator = QStringLiteral("KO85TS");
    station.name = QString::fromUtf8("Иван Петров");
    station.city = QString::fromUtf8("Москва");
    station.email = QStringLiteral("ua3abc@example.org");
    setStation(station);
    post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "430" });
    // Runs the same export with a given answer. The prompts are cleared first, so the questions
    // checked afterwards belong to the latest run alone.
    const auto exportWith = [this](Prompts::Answer answer) {
        prompts.clear();
        prompts.answer(answer);
        return withDialog<TExportEDI>("aExportEDI", [](TExportEDI& d) {
            // A category and an e-mail are given here, so no value is empty and the question
            // speaks only of the characters outside ASCII.
            DialogKeys::tabTo(d.cbCategory());
            DialogKeys::type("SI");
            DialogKeys::tabTo(d.leContestName());
            DialogKeys::type(QString::fromUtf8("Полевой день"));
            DialogKeys::key(Qt::Key_Return);
        });
    };
    QVERIFY(exportWith(Prompts::Answer::Cancel));
    QCOMPARE(prompts.questions(),
        QStringList { "These values hold characters outside ASCII, which contest robots refuse: "
                      "TName, RName, RCity.\nWrite them in Latin letters (Yes), as they are (No), "
                      "or not at all (Cancel)?" });
    QVERIFY(QDir(m_documents->path()).isEmpty());

    QVERIFY(exportWith(Prompts::Answer::Yes));
    const QByteArray file = TestFiles::readBytes(documents("UA3ABC.edi"));
    // The letters are replaced one by one and the soft sign is dropped, so the last word of the
    // contest name ends in "den". The category typed as SI was completed to SINGLE.
    QVERIFY(file.contains("\r\nTName=Polevoi den\r\n"));
    QVERIFY(file.contains("\r\nRName=Ivan Petrov\r\n"));
    QVERIFY(file.contains("\r\nRCity=Moskva\r\n"));
    QVERIFY(file.contains("\r\nPSect=SINGLE\r\n"));
    for (const char byte : file)
        QVERIFY2(static_cast<unsigned char>(byte) < 0x80, "a byte outside ASCII");
}

void ExportCommandsTest::ediCancelledDialogWritesNothing()
{
    post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "430" });
    // Cancel comes before the export has looked at the values, so even the question about the
    // empty section must not appear.
    const bool opened = withDialog<TExportEDI>(
        "aExportEDI", [](TExportEDI& d) { QTest::mouseClick(d.btnCancel(), Qt::LeftButton); });
    QVERIFY(opened);
    QVERIFY(!m_lastDialog);
    QVERIFY(QDir(m_documents->path()).isEmpty());
    QVERIFY(desktop.files.isEmpty());
    QVERIFY(prompts.texts().isEmpty());
}

void ExportCommandsTest::ediOnABandWithoutAWholeNumberEndsAfterTheDialogWithoutAFile_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("reason");
    // An empty band stands for a log without QSOs: the test then posts nothing, and the band that
    // the export tries to read as a number is an empty string.
    QTest::newRow("empty log") << ""
                               << "'' is not a valid integer value";
}

void ExportCommandsTest::ediOnABandWithoutAWholeNumberEndsAfterTheDialogWithoutAFile()
{
    QFETCH(QString, band);
    QFETCH(QString, reason);
    if (!band.isEmpty()) {
        const QByteArray label = band.toLatin1();
        post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5",
            label.constData() });
    }
    prompts.answerYes(); // the empty section: write all the same
    const bool opened = withDialog<TExportEDI>(
        "aExportEDI", [](TExportEDI& d) { QTest::mouseClick(d.btnOk(), Qt::LeftButton); });
    QVERIFY(opened);
    // The conversion error reaches the user as a message, and the command ends without writing or
    // opening anything.
    QCOMPARE(prompts.errors(), QStringList { reason });
    QVERIFY(QDir(m_documents->path()).isEmpty());
    QVERIFY(desktop.files.isEmpty());
}

void ExportCommandsTest::aFileNameTypedIntoTheDialog_data()
{
    // An empty error marks a row that must write a file. The row with an error leaves the written
    // name null, as no file is expected.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("error");
    // A name without a folder goes where the dialog proposed the file, not to the program's
    // working folder.
    QTest::newRow("name only") << "field-day"
                               << "field-day.edi" << QString();
    QTest::newRow("any extension is kept") << "field-day.txt"
                                           << "field-day.txt" << QString();
    QTest::newRow("nothing") << "" << QString() << "No file name was given";
}

void ExportCommandsTest::aFileNameTypedIntoTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, error);
    post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "144" });
    if (error.isEmpty())
        prompts.answerYes(); // the empty section: write all the same
    const bool opened = withDialog<TExportEDI>("aExportEDI", [&](TExportEDI& d) {
        DialogKeys::focus(d.feFile());
        DialogKeys::key(Qt::Key_A, Qt::ControlModifier);
        // Needed for the row that types nothing: without Delete the selected proposal would stay
        // in the field and be used as the name.
        DialogKeys::key(Qt::Key_Delete);
        DialogKeys::type(typed);
        DialogKeys::key(Qt::Key_Return);
    });
    QVERIFY(opened);
    if (error.isEmpty()) {
        QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(" | ")));
        // Compares the whole folder and not just the one name, so a second file under the proposed
        // name would fail the test.
        QCOMPARE(QDir(m_documents->path()).entryList(QDir::Files), QStringList { written });
        QVERIFY(TestFiles::readBytes(documents(written)).startsWith("[REG1TEST;1]\r\n"));
    } else {
        QCOMPARE(prompts.errors(), QStringList { error });
        QVERIFY(QDir(m_documents->path()).isEmpty());
    }
}

void ExportCommandsTest::cabrilloWithoutAnyTemplateSaysSo()
{
    // The templates were there when the window was created and are removed only now, so an empty
    // list shows that they are looked up later than at start-up.
    QVERIFY(QDir(m_program->filePath("Cabrillo")).removeRecursively());
    post({ "16.03.2024", "12:05", "DL1ABC", "", "CW", "599", "7", "", "3.5" });
    const bool opened = withDialog<TExportCBR>("aExportCabrillo", [](TExportCBR& d) {
        // With no template to choose from, the dialog still opens and OK can still be pressed; the
        // export itself has to refuse.
        QCOMPARE(d.cbFormat()->count(), 0);
        typeInto(d.categoryList(QStringLiteral("CATEGORY-POWER")), "LOW");
        QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    });
    QVERIFY(opened);
    QCOMPARE(prompts.errors(), QStringList { "Cabrillo: No QSO line template was chosen" });
    QVERIFY(QDir(m_documents->path()).isEmpty());
}

void ExportCommandsTest::cabrilloKeepsOperatorsAndClubAndTakesNameAndEmailFromTheOptions()
{
    StationData station;
    station.call = QStringLiteral("UA3ABC");
    station.locator = QStringLiteral("KO85TS");
    station.name = QStringLiteral("Ivan Petrov");
    station.email = QStringLiteral("ua3abc@example.org");
    setStation(station);
    post({ "16.03.2024", "12:05", "DL1ABC", "", "CW", "599", "7", "", "3.5" });
    // Ninety minutes after the first QSO. This gap is what the OFFTIME line expected below
    // reports, from 1205 to 1335.
    post({ "16.03.2024", "13:35", "OK1XYZ", "", "CW", "599", "8", "", "3.5" });

    bool opened = withDialog<TExportCBR>("aExportCabrillo", [](TExportCBR& d) {
        QVERIFY(d.leOperators()->text().isEmpty());
        DialogKeys::clickItem(d.cbFormat(), "Example.txt");
        typeInto(d.categoryList(QStringLiteral("CATEGORY-POWER")), "QRP");
        typeInto(d.leOperators(), "UA3ABC RA3XYZ");
        typeInto(d.leClub(), "Russian Contest Club");
        typeInto(d.leClaimedScore(), "1234");
        QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    });
    QVERIFY(opened);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    const QByteArray file = TestFiles::readBytes(documents("UA3ABC.cbr"));
    // NAME, EMAIL and GRID-LOCATOR were not typed in the dialog: they come from the station
    // options. Each line is checked with its line end, so extra text after a value would fail.
    for (const char* line :
        { "CATEGORY-POWER: QRP\r\n", "CLAIMED-SCORE: 1234\r\n", "CLUB: Russian Contest Club\r\n",
            "EMAIL: ua3abc@example.org\r\n", "GRID-LOCATOR: KO85TS\r\n", "NAME: Ivan Petrov\r\n",
            "OPERATORS: UA3ABC RA3XYZ\r\n", "OFFTIME: 2024-03-16 1205 2024-03-16 1335\r\n" })
        QVERIFY2(file.contains(line), line);
    // Nothing was entered for the location, and an empty value gives no line at all.
    QVERIFY(!file.contains("LOCATION:"));

    // The next export starts from the operators and the club; the rest starts afresh.
    QVERIFY(QFile::remove(documents("UA3ABC.cbr")));
    // This callback only looks. It leaves the dialog open, withDialog cancels it, and no second
    // export takes place.
    opened = withDialog<TExportCBR>("aExportCabrillo", [](TExportCBR& d) {
        QCOMPARE(d.leOperators()->text(), QStringLiteral("UA3ABC RA3XYZ"));
        QCOMPARE(d.leClub()->text(), QStringLiteral("Russian Contest Club"));
        QVERIFY(d.leClaimedScore()->text().isEmpty());
        // An index of -1 means that nothing is selected: QRP from the first export was not carried
        // over.
        QCOMPARE(d.categoryList(QStringLiteral("CATEGORY-POWER"))->currentIndex(), -1);
    });
    QVERIFY(opened);
    // The club is also read from the stored settings under its own key, so it is kept outside the
    // dialog object.
    QCOMPARE(w->appStorage().readString("ExportCBR", "leClub_Text"),
        QStringLiteral("Russian Contest Club"));
}

void ExportCommandsTest::mapGoesToTheServiceWhenOneIsSet()
{
    // A stored address switches the map command from its own page to the web service. It is
    // written before the command runs, with no restart of the window.
    w->appStorage().writeString("Program", "MapUrl", "https://maps.example.net/");
    // The call contains & and =, which would split the query if they were sent as they are. They
    // must arrive as %26 and %3D.
    post({ "04.06.2011", "14:00", "R3A&X=1", "KO91AB", "CW", "599", "1", "5", "144" });
    post({ "04.06.2011", "14:30", "UR5ABC", "", "PSK31", "59", "2", "17", "144" });
    post({ "04.06.2011", "14:40", "SP2XYZ", "KO04AA", "FM", "59", "3", "1", "144" });
    // Starts from the first row so that the check of the current row at the end proves that the
    // command moved it.
    w->table().moveTo(0);
    trigger("aShowMap");
    QCOMPARE(desktop.urls.size(), 1);
    // The parameters are numbered by row from 0. The modes become codes: CW gives 2, FM gives 6
    // and PSK31 gives 0. The second QSO has no locator and still keeps its place with an empty l1.
    // FullyEncoded keeps the escapes visible in the comparison.
    QCOMPARE(desktop.urls.front().toString(QUrl::FullyEncoded),
        QStringLiteral("https://maps.example.net/edi/showprogram.php?cm=UA3ABC&lm=KO85TS&mm=1"
                       "&c0=R3A%26X%3D1&l0=KO91AB&m0=2&c1=UR5ABC&l1=&m1=0"
                       "&c2=SP2XYZ&l2=KO04AA&m2=6"));
    QVERIFY(desktop.files.isEmpty());
    QCOMPARE(w->table().currentRow(), 2); // left on the last record
}

// No address is stored in this test, so the command writes a page into the cache folder and opens
// that file instead of a URL.
void ExportCommandsTest::mapWritesItsOwnPageByDefault()
{
    post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "144" });
    post({ "04.06.2011", "14:30", "RA3</script>", "KO91AB", "CW", "599", "2", "17", "144" });
    trigger("aShowMap");
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(" | ")));
    const QString page = forms->mapCommand().pagePath();
    QCOMPARE(QFileInfo(page).absolutePath(), QFileInfo(m_cache->path()).absoluteFilePath());
    QCOMPARE(desktop.files, QStringList { page });
    QVERIFY(desktop.urls.isEmpty());
    const QByteArray first = TestFiles::readBytes(page);
    QVERIFY(first.contains("UR5ABC"));
    QVERIFY(!first.contains("RA3</script>")); // the log is data, never markup
    QVERIFY(first.contains("RA3\\u003c/script\\u003e"));

    // The next map replaces the page.
    post({ "04.06.2011", "14:40", "SP2XYZ", "KO04AA", "FM", "59", "3", "1", "144" });
    trigger("aShowMap");
    // The same path is opened again, and the folder still holds one file, hidden ones included: a
    // repeated map neither piles up pages nor leaves temporary files.
    QCOMPARE(desktop.files, (QStringList { page, page }));
    QVERIFY(TestFiles::readBytes(page).contains("SP2XYZ"));
    QCOMPARE(
        QDir(m_cache->path()).entryList(QDir::Files | QDir::Hidden), QStringList { "map.html" });
}

void ExportCommandsTest::mapStopsWhenThePendingRecordIsRefused()
{
    // One valid QSO is already in the log, so the command has something to show and stops only
    // because of the pending record.
    post({ "04.06.2011", "14:00", "UR5ABC", "KN88LS", "SSB", "59", "1", "5", "144" });
    // A new record without its call cannot be posted.
    QVERIFY(w->table().append());
    w->table().setText(Field::GridSquare, QStringLiteral("KO91AB"));
    // Yes asks for the record to be posted, and the posting fails. The command must then give up
    // and leave the record open for correction, not draw the map without it.
    prompts.answerYes();
    trigger("aShowMap");
    QVERIFY(w->table().isPending());
    QVERIFY(desktop.urls.isEmpty());
    QVERIFY(desktop.files.isEmpty());
    QCOMPARE(prompts.questions(), QStringList { w->messages().message("msgSaveChanges") });
    QCOMPARE(prompts.errors().size(), 1); // the required-column message
}

// Supplies main with an application object for the widgets and runs the class once. The moc file
// is included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(ExportCommandsTest)
#include "ExportCommandsTest.moc"
