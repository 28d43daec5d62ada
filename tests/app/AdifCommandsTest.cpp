/*
 * Drives the main window's ADIF import and export with real key events, then checks the log, the
 * questions, the closing message, the journal and the written file. init() gives each test fresh
 * temporary folders and a window that works in them, and cleanup() takes them down again. QSOs
 * already in the log go through post() straight into the working table, while import files come
 * from the test data or from writeAdif(). Answers and file choices have to be queued in prompts
 * and dialogs before fileMenu() is called, because the checks follow as soon as it returns.
 */
#include "Adif3Writer.h"
#include "AppPaths.h"
#include "ByteSink.h"
#include "DialogKeys.h"
#include "JournalCommands.h"
#include "JournalReader.h"
#include "LabelledEdit.h"
#include "LogJournal.h"
#include "MainWindowFixture.h"
#include "MessageLabels.h"
#include "ModalDialog.h"
#include "TExportCBR.h"
#include "TOptions.h"
#include "TableQsoSource.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// File > Import ADIF and File > Export > ADIF 3 as a user reaches them: the menus opened with
// Alt and the items' letters of the shipped language file, the file dialogs and the questions
// answered by a script. What comes into the log, the questions asked, the box at the end and
// the file written.
class AdifCommandsTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void importAddsTheGoodRecordsAsOneChangeTheJournalHolds();
    void importAnsweredNoToTheRefusedRecordsAddsNothing();
    void duplicatesOfTheLogAreAskedAbout_data();
    void duplicatesOfTheLogAreAskedAbout();
    void recordsOutOfTimeOrderAreSortedWhenTheUserSaysSo_data();
    void recordsOutOfTimeOrderAreSortedWhenTheUserSaysSo();
    void importCancelledChangesNothing();
    void exportAdif3AsksTheContestOnceAndWritesWhatTheWriterWrites();
    void exportAdif3CancelledAtTheContestWritesNothing();
    void exportAdif3ProposesTheContestOfTheTemplateTheCabrilloExportUsed();

private:
    // Opens the File menu with Alt+F and picks the item whose letter is given; for a letter of
    // the Export submenu, that one is opened with E first.
    void fileMenu(Qt::Key item, std::optional<Qt::Key> exportItem = std::nullopt);
    void post(const char* call, const char* date, const char* time, const char* band = "144");
    // SCRIBLOG_TEST_DATA has to be a string literal: it is joined to the rest of the path at
    // compile time.
    QString adif(const char* name) const
    {
        return QStringLiteral(SCRIBLOG_TEST_DATA "/adif/") + QString::fromLatin1(name);
    }
    QString writeAdif(const QByteArray& records);
    // Looks a message up in the window's own table, so expected questions follow the loaded
    // language file. Placeholders are left in and filled by the tests with arg().
    QString text(const char* name) const
    {
        return w->messages().message(QString::fromLatin1(name));
    }

    // Serves as both the configuration and the program folder; holds the language file and the
    // Cabrillo template.
    std::unique_ptr<QTemporaryDir> m_program;
    // The documents and cache folder: exports are written here, and writeAdif() puts its import
    // file here too.
    std::unique_ptr<QTemporaryDir> m_files;
};

// QLocale objects made from here on take this default, whatever the machine is set to. The tests
// write and expect day-first dates such as 04.05.2024.
void AdifCommandsTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

void AdifCommandsTest::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    // The copy has to be there before the window is created: text() and the menu letters used by
    // fileMenu() depend on it.
    QVERIFY(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("Scriblog.lng"),
        m_program->filePath("Scriblog.lng")));
    // A template of our own whose contest has an ADIF id for CW and one for the other modes.
    QVERIFY(QDir(m_program->path()).mkdir("Cabrillo"));
    QFile mine(m_program->filePath("Cabrillo/Mine.txt"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("CALL:13\r\nRST:3\r\n[Contest]\r\nContest=MINE\r\nAdif=MINE-SSB\r\n"
               "Adif.CW=MINE-CW\r\n");
    // Closing flushes the template to disk before the window can read it.
    mine.close();
    QVERIFY(createWindow(MainWindowServices { .configFolder = m_program->path(),
        .programFolder = m_program->path(),
        .documentsFolder = m_files->path(),
        .cacheFolder = m_files->path() }));
    showWindow();
    // Texts pile up in prompts from the start, so a message shown at startup would upset the exact
    // lists the tests compare.
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    QVERIFY(settleEmptyLog());
    // The export test finds both values again: the call in the proposed name RA3XYZ.adi and in
    // STATION_CALLSIGN, the locator in MY_GRIDSQUARE.
    forms->options().leCall()->setText(QStringLiteral("RA3XYZ"));
    forms->options().leLocator()->setText(QStringLiteral("KO85TS"));
}

void AdifCommandsTest::cleanup()
{
    // Undone here and not in the export test that sets it, because a failed check returns from
    // that test early and the variable would reach the tests after it.
    qunsetenv("SOURCE_DATE_EPOCH");
    // The window goes first, since it works with files in both folders; resetting the pointers
    // then deletes the folders from disk.
    destroyWindow();
    m_files.reset();
    m_program.reset();
}

void AdifCommandsTest::fileMenu(Qt::Key item, std::optional<Qt::Key> exportItem)
{
    // Back to the window after a dialog, as a click on it would bring it.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
    QMenu* file = nullptr;
    // The menu opens some time after the key press. Its name is checked too, so that the next
    // letter cannot go to another popup.
    QVERIFY(QTest::qWaitFor([&] {
        file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return file && file->objectName() == u"miFile";
    }));
    if (!exportItem) {
        QTest::keyClick(file, item);
        return;
    }
    QTest::keyClick(file, Qt::Key_E);
    QMenu* exportMenu = nullptr;
    // Until the submenu is up, the active popup is still the File menu, so waiting for just some
    // popup would send the last letter to the wrong one.
    QVERIFY(QTest::qWaitFor([&] {
        exportMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return exportMenu && exportMenu->objectName() == u"miExport";
    }));
    QTest::keyClick(exportMenu, *exportItem);
}

// Fills the record already being typed, if there is one, and starts a new one only otherwise. The
// mode is fixed to CW and the band is given in MHz: "14" comes out of the export as 20M. The
// reports are not set here, yet the export test expects 599 for both.
void AdifCommandsTest::post(const char* call, const char* date, const char* time, const char* band)
{
    WorkingTable& t = w->table();
    if (!t.isPending())
        QVERIFY(t.append());
    t.setText(Field::Call, QString::fromLatin1(call));
    t.setText(Field::Date, QString::fromLatin1(date));
    t.setText(Field::Time, QString::fromLatin1(time));
    t.setText(Field::Band, QString::fromLatin1(band));
    t.setText(Field::Mode, QStringLiteral("CW"));
    QVERIFY(t.post());
}

QString AdifCommandsTest::writeAdif(const QByteArray& records)
{
    const QString path = m_files->filePath(QStringLiteral("phone.adi"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("Phone log\r\n<ADIF_VER:5>3.1.4<EOH>\r\n" + records);
    return path;
}

void AdifCommandsTest::importAddsTheGoodRecordsAsOneChangeTheJournalHolds()
{
    post("UA3AAA", "04.05.2024", "11:00");
    LogJournal* journal = forms->journalCommands().journal();
    QVERIFY(journal);
    // The journal is read back from disk, so the count is taken only once the first QSO has
    // reached the file.
    QVERIFY(journal->waitDurable(5000));
    // Reads the journal file afresh at each call. The callback supplies no base records, so the
    // records in the result come from the journal's entries alone.
    const auto entries = [&] {
        QFile f(journal->path());
        f.open(QIODevice::ReadOnly);
        return JournalReader::read(
            f.readAll(), [](const JournalCodec::BaseInfo&) { return std::vector<QsoRecord>(); });
    };
    const int entriesBefore = entries().entries;
    // A QSO still being typed is settled first, as before every command.
    QVERIFY(w->table().append());
    // Set by hand and not through post(), because this record has to be still pending when the
    // import starts.
    for (const auto& [field, value] : { std::pair { Field::Call, "TYPED" },
             std::pair { Field::Band, "144" }, std::pair { Field::Mode, "CW" },
             std::pair { Field::Time, "11:30" }, std::pair { Field::Date, "04.05.2024" } })
        w->table().setText(field, QString::fromLatin1(value));

    dialogs.choose(adif("refused.adi"));
    prompts.answerYes(); // post the QSO being typed
    prompts.answerYes(); // the two good records come in without the twelve refused ones
    fileMenu(Qt::Key_I);

    QVERIFY2(dialogs.requests().size() == 1, qPrintable(prompts.texts().join(" | ")));
    QCOMPARE(
        dialogs.requests().front().filter, QStringLiteral("ADIF files|*.adi;*.adif|All files|*"));
    // 12 refused and 2 good make up the 14 records of the file. The question about the pending QSO
    // comes first.
    QCOMPARE(prompts.questions(),
        (QStringList { text("msgSaveChanges"), text("msgImportRefused").arg(12).arg(14).arg(2) }));
    QCOMPARE(gui->calls(), (QStringList { "UA3AAA", "TYPED", "GOOD1", "GOOD2" }));
    // Rows 0 and 1 hold UA3AAA and TYPED, so GOOD1 is in row 2 and GOOD2 in row 3.
    QCOMPARE(w->table().currentRow(), 2); // on the first record that came in
    QVERIFY(!w->table().isPending());
    QVERIFY(w->document().isModified());
    QCOMPARE(gui->cell(3, Field::Time), QStringLiteral("12:12"));
    QCOMPARE(gui->cell(3, Field::Date), QStringLiteral("04.05.2024"));

    const QStringList shown = prompts.texts();
    // Two questions and the closing report.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(prompts.shown().back().kind, ScriptedPrompts::Shown::Kind::Message);
    const QString report = shown.back();
    QVERIFY2(report.startsWith(u"2 of the file's 14 record(s) were added to the log.\n\n"
                               u"12 record(s) could not be imported:\nline 4: no call\n"),
        qPrintable(report));
    // Five of the twelve refusals are listed and the other seven only counted.
    QVERIFY2(report.endsWith(u"\nand 7 more"), qPrintable(report));

    QVERIFY(journal->waitDurable(5000));
    const JournalReader::Result read = entries();
    QCOMPARE(read.entries, entriesBefore + 2); // the QSO typed, then the whole import
    // UA3AAA, TYPED, GOOD1 and GOOD2: the refused records leave no trace in the journal.
    QCOMPARE(static_cast<int>(read.records.size()), 4);
    QCOMPARE(read.records[3].text(Field::Call), QStringLiteral("GOOD2"));
}

void AdifCommandsTest::importAnsweredNoToTheRefusedRecordsAddsNothing()
{
    post("UA3AAA", "04.05.2024", "11:00");
    // Posting has marked the document as changed; the mark is cleared so that the check below
    // speaks for the import alone.
    w->document().setModified(false);
    dialogs.choose(adif("refused.adi"));
    // One answer is enough: no record is pending, so the question about the refused records is the
    // first to come.
    prompts.answerNo();
    fileMenu(Qt::Key_I);
    QCOMPARE(gui->calls(), QStringList { "UA3AAA" });
    QVERIFY(!w->document().isModified());
    QVERIFY2(prompts.texts().back().startsWith(
                 u"0 of the file's 14 record(s) were added to the log.\nNothing was added: the "
                 u"import was to be all or nothing.\n"),
        qPrintable(prompts.texts().back()));
}

void AdifCommandsTest::duplicatesOfTheLogAreAskedAbout_data()
{
    QTest::addColumn<bool>("added");
    QTest::newRow("left out") << false;
    QTest::newRow("added") << true;
}

// The first record repeats the QSO in the log although its call is in small letters, its band is
// written 2m instead of 144 and its time is three minutes later. The second has another call and
// comes in either way, so the log ends with two or three QSOs.
void AdifCommandsTest::duplicatesOfTheLogAreAskedAbout()
{
    QFETCH(bool, added);
    post("UA3ABC", "04.05.2024", "10:02");
    const QString file = writeAdif(
        "<CALL:6>ua3abc<QSO_DATE:8>20240504<TIME_ON:4>1005<BAND:2>2m<MODE:2>CW<EOR>\r\n"
        "<CALL:6>DL1ABC<QSO_DATE:8>20240504<TIME_ON:4>1006<FREQ:7>144.300<MODE:2>CW<EOR>\r\n");
    dialogs.choose(file);
    // Yes leaves them out.
    prompts.answer(added ? Prompts::Answer::No : Prompts::Answer::Yes);
    fileMenu(Qt::Key_I);
    QCOMPARE(prompts.questions(), QStringList { text("msgImportDuplicates").arg(1) });
    const QStringList calls
        = added ? QStringList { "UA3ABC", "UA3ABC", "DL1ABC" } : QStringList { "UA3ABC", "DL1ABC" };
    QCOMPARE(gui->calls(), calls);
    const QString report = prompts.texts().back();
    QVERIFY2(report.contains(added ? u"and were added all the same:\nline 3: UA3ABC on band 144 at "
                                     u"2024-05-04 10:05, QSO 1 of the log"
                                   : u"and were not added:\nline 3: UA3ABC on band 144 at "
                                     u"2024-05-04 10:05, QSO 1 of the log"),
        qPrintable(report));
}

void AdifCommandsTest::recordsOutOfTimeOrderAreSortedWhenTheUserSaysSo_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::newRow("sorted") << true;
    QTest::newRow("file order") << false;
}

// LATE at 13:00 stands before EARLY at 12:00 in the file. Nothing is refused or repeated, so the
// order is the only question and the report is a single sentence.
void AdifCommandsTest::recordsOutOfTimeOrderAreSortedWhenTheUserSaysSo()
{
    QFETCH(bool, sorted);
    const QString file = writeAdif(
        "<CALL:4>LATE<QSO_DATE:8>20240504<TIME_ON:4>1300<BAND:3>20M<MODE:3>SSB<EOR>\r\n"
        "<CALL:5>EARLY<QSO_DATE:8>20240504<TIME_ON:4>1200<BAND:3>20M<MODE:3>SSB<EOR>\r\n");
    dialogs.choose(file);
    prompts.answer(sorted ? Prompts::Answer::Yes : Prompts::Answer::No);
    fileMenu(Qt::Key_I);
    QCOMPARE(prompts.questions(), QStringList { text("msgImportOrder") });
    const QStringList calls
        = sorted ? QStringList { "EARLY", "LATE" } : QStringList { "LATE", "EARLY" };
    QCOMPARE(gui->calls(), calls);
    QCOMPARE(prompts.texts().back(),
        QStringLiteral("2 of the file's 2 record(s) were added to the log."));
}

void AdifCommandsTest::importCancelledChangesNothing()
{
    post("UA3AAA", "04.05.2024", "11:00");
    w->document().setModified(false);
    dialogs.cancel();
    fileMenu(Qt::Key_I);
    QCOMPARE(dialogs.requests().size(), std::size_t(1));
    // Cancelling the file dialog ends the command without a question or a closing report.
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(gui->calls(), QStringList { "UA3AAA" });
    QVERIFY(!w->document().isModified());
}

void AdifCommandsTest::exportAdif3AsksTheContestOnceAndWritesWhatTheWriterWrites()
{
    // The file and the expected bytes are produced at different moments and compared byte for
    // byte, so a time stamp must not follow the clock.
    qputenv("SOURCE_DATE_EPOCH", "1714826096");
    post("UA3ABC", "04.05.2024", "10:02");
    post("DL1ABC", "04.05.2024", "10:07", "14");
    // The blanks around the name have to be gone in the file: CONTEST_ID has length 9, that of
    // CQ-WPX-CW alone. The file name below is likewise given without an extension and comes out as
    // contest.adi.
    prompts.answerText(QStringLiteral(" CQ-WPX-CW "));
    dialogs.choose(m_files->filePath(QStringLiteral("contest")));
    fileMenu(Qt::Key_E, Qt::Key_3);

    QCOMPARE(prompts.shown().size(), std::size_t(1));
    QCOMPARE(prompts.shown().front().kind, ScriptedPrompts::Shown::Kind::Text);
    QCOMPARE(prompts.shown().front().value, QString());
    QCOMPARE(prompts.texts(), QStringList { text("msgContestId") });
    QCOMPARE(dialogs.requests().back().filter, QStringLiteral("ADIF files|*.adi"));
    QCOMPARE(dialogs.requests().back().fileName, QStringLiteral("RA3XYZ.adi"));

    StationData station;
    station.call = QStringLiteral("RA3XYZ");
    station.locator = QStringLiteral("KO85TS");
    ByteArraySink expected;
    Adif3Writer::write(expected, TableQsoSource(w->table()),
        Adif3Writer::optionsFor(station, QStringLiteral("CQ-WPX-CW"), AppPaths::versionText()));
    QFile written(m_files->filePath(QStringLiteral("contest.adi")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes, expected.bytes());
    // The expected bytes come from the writer itself, so this record is spelled out to catch a
    // mistake that both sides would share.
    QVERIFY(bytes.contains("<CALL:6>DL1ABC<QSO_DATE:8>20240504<TIME_ON:4>1007<BAND:3>20M<MODE:2>CW"
                           "<RST_SENT:3>599<RST_RCVD:3>599<STATION_CALLSIGN:6>RA3XYZ"
                           "<MY_GRIDSQUARE:6>KO85TS<CONTEST_ID:9>CQ-WPX-CW<EOR>\r\n"));

    // The next export proposes the contest given last.
    prompts.clear();
    prompts.answerText(std::nullopt);
    fileMenu(Qt::Key_E, Qt::Key_3);
    QCOMPARE(prompts.texts(), QStringList { text("msgContestId") });
    QCOMPARE(prompts.shown().front().value, QStringLiteral("CQ-WPX-CW"));
    // prompts was cleared but dialogs was not, so the one request counted here is that of the
    // first export.
    QCOMPARE(dialogs.requests().size(), std::size_t(1)); // cancelled before the file dialog
}

void AdifCommandsTest::exportAdif3CancelledAtTheContestWritesNothing()
{
    post("UA3ABC", "04.05.2024", "10:02");
    prompts.answerText(std::nullopt);
    fileMenu(Qt::Key_E, Qt::Key_3);
    QVERIFY(dialogs.requests().empty());
    // Only files are counted; a subfolder made in this folder would not fail the check.
    QVERIFY(QDir(m_files->path()).entryList(QDir::Files).isEmpty());
}

void AdifCommandsTest::exportAdif3ProposesTheContestOfTheTemplateTheCabrilloExportUsed()
{
    post("UA3ABC", "04.05.2024", "10:02");
    post("DL1ABC", "04.05.2024", "10:07", "14");
    // trigger() does not return while the dialog is open, so the second function works on it from
    // inside that call and closes it with OK.
    const bool opened = withModalDialog<TExportCBR>(
        [this] { w->action(QStringLiteral("aExportCabrillo"))->trigger(); },
        [](TExportCBR& d) {
            // init() wrote just this one template, so it is expected to be selected without being
            // picked.
            QCOMPARE(d.cbFormat()->currentText(), QStringLiteral("Mine.txt"));
            DialogKeys::focus(d.findChild<QComboBox*>(QStringLiteral("cbCPower")));
            DialogKeys::type(QStringLiteral("LOW"));
            QTest::mouseClick(d.btnOk(), Qt::LeftButton);
        });
    QVERIFY(opened);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    // Shows that the Cabrillo export really ran; the proposal checked below depends on it.
    QVERIFY(QFile::exists(m_files->filePath(QStringLiteral("RA3XYZ.cbr"))));

    // Both QSOs are CW: the template's id for CW is proposed.
    prompts.answerText(std::nullopt);
    fileMenu(Qt::Key_E, Qt::Key_3);
    QCOMPARE(prompts.shown().size(), std::size_t(1));
    QCOMPARE(prompts.shown().front().value, QStringLiteral("MINE-CW"));
}

QTEST_MAIN(AdifCommandsTest)
#include "AdifCommandsTest.moc"
