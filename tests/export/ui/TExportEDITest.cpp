/*
 * Opens the EDI export dialog over a real main window, works it with simulated keys and clicks,
 * and compares its widgets and the options it returns with fixed values. Each test starts from
 * fresh services and a fresh window. Most tests get the dialog through open, which sets a date
 * range and gives it the keyboard; the kept-values test builds its own to pass in a settings file.
 * Either way the dialog is left in m_dialog, so cleanup can delete it even when a failed check
 * ends the test early.
 */
#include "TExportEDI.h"
#include "ClearableDateEdit.h"
#include "DateTime.h"
#include "DialogTestSupport.h"
#include "FileNameEdit.h"
#include "IniFile.h"
#include "LabelledEdit.h"
#include "LinkLabel.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

// The EDI export dialog as the user meets it: what it shows when it opens, and the options it
// hands to the writer after keys and clicks.
class TExportEDITest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so nothing typed in one row reaches the next.
    void init();
    void cleanup();

    void opensWithItsPresets();
    void isFixedInSizeAndCentredOnTheMainWindow();
    void whatTheUserChoosesIsWhatTheWriterGets();
    void bandFactorText_data();
    void bandFactorText();
    void aDateClearedWithTheKeyboardIsWrittenAsNoDate();
    void typingIntoAClearedDateStartsFromToday();
    void anEmptyLogOpensWithBothDatesEmpty();
    void browseAsksBeforeOverwritingAndTakesTheChosenFile();
    void theFormatLinkOpensTheEdiPage();
    void cancelClosesTheDialog();
    void eachBandsFileFollowsTheTypedName();
    void theStationsHeaderValuesAreKeptFromOneExportToTheNext();

private:
    // Tests that compare dates without passing any rely on this default range of 1 to 2 June 2024.
    TExportEDI& open(const QDate& begin = QDate(2024, 6, 1), const QDate& end = QDate(2024, 6, 2));

    // Handed to the dialog through its context and compared with the address the link opens.
    static inline const QString kFormatPage = QStringLiteral("https://www.iaru-r1.org/");
    std::unique_ptr<DialogServices> m_services;
    std::unique_ptr<QMainWindow> m_window;
    // A plain pointer, because the dialog is also given m_window as its parent. It is null
    // whenever no dialog exists, which makes the delete in cleanup harmless.
    TExportEDI* m_dialog = nullptr;
};

void TExportEDITest::init()
{
    m_services = std::make_unique<DialogServices>();
    m_window = std::make_unique<QMainWindow>();
    m_window->setGeometry(60, 40, 900, 700);
    m_window->show();
    // Keyboard focus and frame geometry mean something only once the window is on the screen. A
    // failure here makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TExportEDITest::cleanup()
{
    // The dialog goes before its parent window; the other way round the window would delete it
    // first and this pointer would dangle. The services go last, since the dialog was built from
    // their context.
    delete m_dialog;
    m_dialog = nullptr;
    m_window.reset();
    m_services.reset();
}

TExportEDI& TExportEDITest::open(const QDate& begin, const QDate& end)
{
    m_dialog = new TExportEDI(m_services->context(kFormatPage), m_window.get());
    m_dialog->setDateRange(begin, end);
    // QVERIFY returns without a value, so it cannot be used in a function that returns a
    // reference. A lost focus is only logged here, and the test's own checks have to catch it.
    if (!showAndFocus(*m_dialog))
        qWarning("the dialog did not take the keyboard");
    return *m_dialog;
}

void TExportEDITest::opensWithItsPresets()
{
    TExportEDI& d = open();
    QCOMPARE(d.objectName(), QStringLiteral("ExportEDI"));
    QCOMPARE(d.fileName(), QDir(m_services->documents.path()).filePath("UA3ABC-P.edi"));
    QCOMPARE(d.dpeBegin()->selectedDate(), QDate(2024, 6, 1));
    QCOMPARE(d.dpeEnd()->selectedDate(), QDate(2024, 6, 2));
    QVERIFY(d.dpeBegin()->calendarPopup());
    QCOMPARE(d.spBandFactor()->value(), 1);
    QStringList sections;
    for (int i = 0; i < d.cbCategory()->count(); ++i)
        sections << d.cbCategory()->itemText(i);
    // Compared as a whole list, so a changed order fails as well as a missing item.
    QCOMPARE(sections, (QStringList { "A", "B", "C", "D", "E", "SINGLE", "MULTI" }));
    // No section is chosen in advance, and as the box is not editable the user can only pick from
    // the list.
    QCOMPARE(d.cbCategory()->currentIndex(), -1);
    QVERIFY(!d.cbCategory()->isEditable());
    QVERIFY(d.cbOpenFileAfterExport()->isChecked());
    QVERIFY(d.btnOk()->isDefault());
    // The focus sits in the line edit inside the labelled control, not in the control itself.
    QCOMPARE(QApplication::focusWidget(), d.leContestName()->lineEdit());

    // Looks the widgets up by object name; the second argument of QVERIFY2 prints the name that
    // was not found.
    for (const char* name : { "lbFile", "feFile", "leContestName", "lbDateBegin", "dpeBegin",
             "lbDateEnd", "dpeEnd", "lbFactor", "spBandFactor", "lbCategory", "cbCategory",
             "lbBandFiles", "cbOpenFileAfterExport", "lbFormatEDI", "btnOk", "btnCancel" })
        QVERIFY2(d.findChild<QWidget*>(QString::fromLatin1(name)), name);
    // With plain text, characters such as < in a label are shown as they are and not taken as
    // markup.
    for (QLabel* label : d.findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QLabel* link = d.findChild<QLabel*>("lbFormatEDI");
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->font().underline());
}

void TExportEDITest::isFixedInSizeAndCentredOnTheMainWindow()
{
    TExportEDI& d = open();
    QCOMPARE(d.minimumSize(), d.maximumSize());
    const QPoint offset = d.frameGeometry().center() - m_window->frameGeometry().center();
    // Leaves a few pixels for rounding and window placement: an offset of 2,-2 adds up to 4 and
    // passes, 3,2 adds up to 5 and fails.
    QVERIFY2(offset.manhattanLength() <= 4,
        qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void TExportEDITest::whatTheUserChoosesIsWhatTheWriterGets()
{
    TExportEDI& d = open();
    using namespace DialogKeys;
    // No tabTo is needed first, because the dialog opens with the focus in the contest name.
    type("Field Day 144");
    tabTo(d.dpeEnd());
    // Digits alone fill day, month and year in turn: 03, 06, 2024 gives 3 June 2024.
    type("03062024");
    tabTo(d.spBandFactor());
    // Selects the preset 1 so that the 2 replaces it instead of joining it.
    key(Qt::Key_A, Qt::ControlModifier);
    type("2");
    tabTo(d.cbCategory());
    type("SI");
    tabTo(d.cbOpenFileAfterExport());
    // The box starts checked, so one press of Space turns it off.
    key(Qt::Key_Space);
    tabTo(d.leContestName());
    key(Qt::Key_Return); // the default button
    QCOMPARE(d.result(), int(QDialog::Accepted));

    const EdiOptions o = d.options();
    QCOMPARE(o.contestName, QStringLiteral("Field Day 144"));
    // The begin date was never touched and must still be the one open set.
    QCOMPARE(o.begin, QDate(2024, 6, 1));
    QCOMPARE(o.end, QDate(2024, 6, 3));
    QCOMPARE(o.bandFactor, 2);
    QCOMPARE(o.category, QStringLiteral("SINGLE"));
    QVERIFY(!o.openFileAfterExport);
}

void TExportEDITest::bandFactorText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("factor");
    QTest::newRow("three") << "3" << 3;
    QTest::newRow("negative") << "-4" << -4;
    // Together with the negative row this shows that the field does not keep the default QSpinBox
    // range of 0 to 99.
    QTest::newRow("large") << "1000000" << 1000000;
    QTest::newRow("emptied") << "" << 0;
    QTest::newRow("loneMinus") << "-" << 0;
    // The refused letter leaves the field empty, which gives 0 as in the emptied row.
    QTest::newRow("letters are refused as typed") << "x" << 0;
}

void TExportEDITest::bandFactorText()
{
    QFETCH(QString, typed);
    QFETCH(int, factor);
    TExportEDI& d = open();
    using namespace DialogKeys;
    tabTo(d.spBandFactor());
    key(Qt::Key_A, Qt::ControlModifier);
    // Emptying the field first means that a 0 comes from the missing number, while the preset
    // would have given 1.
    key(Qt::Key_Delete);
    if (!typed.isEmpty())
        type(typed);
    key(Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.options().bandFactor, factor);
}

void TExportEDITest::aDateClearedWithTheKeyboardIsWrittenAsNoDate()
{
    TExportEDI& d = open();
    using namespace DialogKeys;
    tabTo(d.dpeBegin());
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    QVERIFY(d.dpeBegin()->isEmpty());
    QCOMPARE(d.dpeBegin()->text().trimmed(), QString());
    key(Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.options().begin.isValid());
    // Clearing one date must not disturb the other.
    QCOMPARE(d.options().end, QDate(2024, 6, 2));
}

void TExportEDITest::typingIntoAClearedDateStartsFromToday()
{
    TExportEDI& d = open();
    using namespace DialogKeys;
    tabTo(d.dpeEnd());
    key(Qt::Key_A, Qt::ControlModifier);
    // Backspace here and Delete in the begin date test: both keys have to clear a fully selected
    // date.
    key(Qt::Key_Backspace);
    QVERIFY(d.dpeEnd()->isEmpty());
    type("09");
    const QDate today = QDate::currentDate();
    // The day was typed; month and year are today's.
    QCOMPARE(d.dpeEnd()->selectedDate(), QDate(today.year(), today.month(), 9));
}

void TExportEDITest::anEmptyLogOpensWithBothDatesEmpty()
{
    // An empty log has day 0 for its first and last QSO.
    TExportEDI& d = open(DateTime().date(), DateTime().date());
    QVERIFY(d.dpeBegin()->isEmpty());
    QVERIFY(d.dpeEnd()->isEmpty());
    QVERIFY(!d.options().begin.isValid());
    // Its calendar opens at today, not in December 1899.
    QCalendarWidget* calendar = d.dpeBegin()->calendarWidget();
    ClearableDateEdit* edit = d.dpeBegin();
    // Six pixels in from the right edge at half height, where the drop-down arrow is, so the click
    // opens the calendar.
    QTest::mouseClick(
        edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 6, edit->height() / 2));
    // The popup may appear only after more events have run, so this polls instead of checking
    // once.
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), QDate::currentDate().year());
    QCOMPARE(calendar->monthShown(), QDate::currentDate().month());
}

void TExportEDITest::browseAsksBeforeOverwritingAndTakesTheChosenFile()
{
    TExportEDI& d = open();
    const QString chosen = QDir(m_services->documents.path()).filePath("fd.edi");
    // The answer is set before the click, because the click handler asks for the file straight
    // away.
    m_services->fileDialogs.choose(chosen);
    QTest::mouseClick(d.feFile()->browseButton(), Qt::LeftButton);
    QCOMPARE(m_services->fileDialogs.requests().size(), std::size_t(1));
    const FileDialogs::Request& request = m_services->fileDialogs.requests().front();
    QCOMPARE(m_services->checkedFiles, QStringList { chosen });
    QCOMPARE(request.filter, QStringLiteral("EDI files|*.edi|All files|*"));
    // The request carries the bare file name without its folder.
    QCOMPARE(request.fileName, QStringLiteral("UA3ABC-P.edi"));
    QCOMPARE(d.fileName(), chosen);
}

void TExportEDITest::theFormatLinkOpensTheEdiPage()
{
    TExportEDI& d = open();
    QTest::mouseClick(d.formatLink(), Qt::LeftButton);
    QCOMPARE(m_services->desktop.urls, QList<QUrl> { QUrl(kFormatPage) });
    // A right click is no click on a link.
    QTest::mouseClick(d.formatLink(), Qt::RightButton);
    QCOMPARE(m_services->desktop.urls.size(), 1);
}

void TExportEDITest::cancelClosesTheDialog()
{
    TExportEDI& d = open();
    DialogKeys::key(Qt::Key_Escape);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
}

// The dialog names the file of every band before anything is written: the name in feFile for
// one band, the band label after a "-" for several, following every key typed into the name.
void TExportEDITest::eachBandsFileFollowsTheTypedName()
{
    TExportEDI& d = open();
    d.setBands({ "144" });
    QCOMPARE(d.bandFilesList()->text(), QStringLiteral("144: UA3ABC-P.edi"));
    // The list shows bare names, while bandFiles returns the full paths.
    QCOMPARE(
        d.bandFiles(), QStringList { QDir(m_services->documents.path()).filePath("UA3ABC-P.edi") });

    // With two bands the label goes before the extension: UA3ABC-P.edi becomes UA3ABC-P-144.edi
    // and UA3ABC-P-1300.edi.
    d.setBands({ "144", "1300" });
    QCOMPARE(d.bandFilesList()->text(),
        QStringLiteral("144: UA3ABC-P-144.edi\n1300: UA3ABC-P-1300.edi"));
    using namespace DialogKeys;
    focus(d.feFile());
    key(Qt::Key_A, Qt::ControlModifier);
    // A name typed without an extension gets .edi.
    type("fd");
    QCOMPARE(d.bandFilesList()->text(), QStringLiteral("144: fd-144.edi\n1300: fd-1300.edi"));
    // The name is now fd.txt: a typed extension is kept, and with no folder typed the files have
    // none either.
    type(".txt");
    QCOMPARE(d.bandFiles(), (QStringList { "fd-144.txt", "fd-1300.txt" }));
    QVERIFY(d.bandFilesList()->isVisible());
    QCOMPARE(d.bandFilesList()->textFormat(), Qt::PlainText);
}

// Power, antenna, its height, the exchange and the operators are typed once: the dialog shows
// them again at the next export, from the settings file, where they are kept on OK.
void TExportEDITest::theStationsHeaderValuesAreKeptFromOneExportToTheNext()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("Scriblog.ini");
    {
        // The inner block closes the file, and so flushes it, before IniFile opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A kept value is stored under the edit's object name followed by _Text.
        file.write("[ExportEDI]\r\nlePower_Text=100\r\nleAntenna_Text=2x9 el. yagi\r\n");
    }
    IniFile settings(path, QString());
    ExportDialogContext context = m_services->context(kFormatPage);
    context.settings = &settings;
    // Built here and not through open, which has no way to pass a settings file.
    m_dialog = new TExportEDI(context, m_window.get());
    QVERIFY(showAndFocus(*m_dialog));
    TExportEDI& d = *m_dialog;
    QCOMPARE(d.keptEdit("lePower")->text(), QStringLiteral("100"));
    QCOMPARE(d.keptEdit("leAntenna")->text(), QStringLiteral("2x9 el. yagi"));
    using namespace DialogKeys;
    focus(d.keptEdit("leAntennaHeight")->lineEdit());
    type("12;180");
    tabTo(d.keptEdit("leExchange")->lineEdit());
    type("MO");
    tabTo(d.keptEdit("leOperators1")->lineEdit());
    type("UA3ABC UA3XYZ");
    const EdiOptions o = d.options();
    QCOMPARE(o.power, QStringLiteral("100"));
    QCOMPARE(o.antenna, QStringLiteral("2x9 el. yagi"));
    QCOMPARE(o.antennaHeight, QStringLiteral("12;180"));
    QCOMPARE(o.exchange, QStringLiteral("MO"));
    QCOMPARE(o.operators1, QStringLiteral("UA3ABC UA3XYZ"));
    QCOMPARE(o.operators2, QString());
    // Called directly, as this test never presses OK.
    d.storeKeptValues();
    delete m_dialog;
    // Cleared at once, so that a check failing before the next dialog is made does not lead
    // cleanup to delete this one twice.
    m_dialog = nullptr;

    // Read through a new IniFile while settings still exists, so the values must already be on the
    // disk and not wait for its destructor.
    const IniFile reread(path, QString());
    QCOMPARE(reread.readString("ExportEDI", "leAntennaHeight_Text"), QStringLiteral("12;180"));
    QCOMPARE(reread.readString("ExportEDI", "leOperators1_Text"), QStringLiteral("UA3ABC UA3XYZ"));
    IniFile again(path, QString());
    context.settings = &again;
    m_dialog = new TExportEDI(context, m_window.get());
    // This dialog is never shown, so its constructor alone must have filled the edits.
    QCOMPARE(m_dialog->keptEdit("leExchange")->text(), QStringLiteral("MO"));
    QCOMPARE(m_dialog->keptEdit("lePower")->text(), QStringLiteral("100"));
}

QTEST_MAIN(TExportEDITest)
#include "TExportEDITest.moc"
