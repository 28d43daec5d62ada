/*
 * Drives the Cabrillo dialog with simulated keys and clicks, and checks its widgets and the
 * CabrilloOptions it returns. Before each test init() makes fresh scripted services, a template
 * folder and a main window; open() then builds the dialog on them, and cleanup() takes all of it
 * down again. File dialogs and the replace question are answered from queues in DialogServices, so
 * a test fills these before the click that needs them. No language file is loaded, so labels show
 * their component names, and the tests look for those names in messages.
 */
#include "TExportCBR.h"
#include "DialogTestSupport.h"
#include "FileNameEdit.h"
#include "LabelledEdit.h"
#include "LinkLabel.h"
#include "QsoSource.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

// The Cabrillo export dialog as the user meets it: what it shows when it opens, and the
// options it hands to the writer after keys and clicks.
class TExportCBRTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every test function, and around each row of one
    // with data, so no test sees the files, answers or dialog of another.
    void init();
    void cleanup();

    void opensWithItsPresets();
    void everyCategoryListOffersItsItemsAndStartsEmpty_data();
    void everyCategoryListOffersItsItemsAndStartsEmpty();
    void isFixedInSizeAndCentredOnTheMainWindow();
    void listsTheTemplateFoldersSortedWithSubfolders();
    void theUsersTemplatesAreSortedInAndHideShippedOnes();
    void anEmptyOrMissingFolderLeavesNoTemplateChosen();
    void whatTheUserChoosesIsWhatTheWriterGets();
    void untouchedListsGiveEmptyCategories();
    void okWaitsForThePowerCategory();
    void aTemplateWithRulesAsksWhatItsContestNeeds();
    void theProposedContestFollowsTheTemplateUntilTyped();
    void rulesThatDoNotReadStopOkWithTheirReason();
    void anEmptyLogShowsDayZeroAndGivesItBack();
    void browseAsksBeforeOverwritingAndTakesTheChosenFile();
    void cancelledBrowseKeepsTheFileName();
    void aFileRefusedAtTheBrowseIsProposedAgain();
    void okOnAFileRefusedKeepsTheDialogOpen();
    void theFormatLinkOpensTheCabrilloPage();
    void aPressDraggedOffTheLinkOpensNothing();
    void cancelClosesWithoutOptions();

private:
    // Builds and shows the dialog with a fixed date range; without an argument it lists
    // m_templates alone. Call it once in a test, since m_dialog keeps the last dialog made.
    TExportCBR& open(const QStringList& folders = {});
    // Picks LOW from the power list with the keyboard, the one value OK waits for.
    static void choosePower(TExportCBR& d);
    QString writeTemplate(const QString& name, const QByteArray& text);

    static inline const QString kFormatPage = QStringLiteral("https://wwrof.org/cabrillo/");
    std::unique_ptr<DialogServices> m_services;
    std::unique_ptr<QTemporaryDir> m_templates;
    std::unique_ptr<QMainWindow> m_window;
    // A plain pointer, because the dialog also has m_window as its Qt parent. It stays null until
    // a test makes a dialog, and deleting null does nothing.
    TExportCBR* m_dialog = nullptr;
};

void TExportCBRTest::init()
{
    m_services = std::make_unique<DialogServices>();
    m_templates = std::make_unique<QTemporaryDir>();
    // Empty files are enough for most tests: the dialog lists them by name, and a template without
    // a [Contest] part sets no rules.
    for (const char* name : { "CQ-WW.txt", "ARRL-DX.txt", "Generic-serial.txt" })
        QVERIFY(makeEntry(m_templates->path(), QString::fromLatin1(name)));
    m_window = std::make_unique<QMainWindow>();
    // Within the offscreen screen (800 x 800), so that nothing clamps the dialog's place.
    m_window->setGeometry(0, 0, 800, 760);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TExportCBRTest::cleanup()
{
    // The dialog goes first. Were m_window destroyed before it, the window would delete its child,
    // and this pointer would then be deleted a second time. The services go last, as the dialog
    // was built with references to them.
    delete m_dialog;
    m_dialog = nullptr;
    m_window.reset();
    m_templates.reset();
    m_services.reset();
}

TExportCBR& TExportCBRTest::open(const QStringList& folders)
{
    m_dialog = new TExportCBR(m_services->context(kFormatPage),
        folders.isEmpty() ? QStringList { m_templates->path() } : folders, m_window.get());
    m_dialog->setDateRange(DateTime::fromDateAndTime(QDate(2024, 6, 15), QTime(14, 0)),
        DateTime::fromDateAndTime(QDate(2024, 6, 16), QTime(13, 59)));
    // QVERIFY returns without a value, which a function returning a reference can't do, so a
    // missing focus is a warning here and the test goes on.
    if (!showAndFocus(*m_dialog))
        qWarning("the dialog did not take the keyboard");
    return *m_dialog;
}

// LOW is the one item that starts with L, so a single key selects it. A failed QCOMPARE leaves
// this function but not the calling test, which continues with its own checks.
void TExportCBRTest::choosePower(TExportCBR& d)
{
    DialogKeys::focus(d.categoryList("CATEGORY-POWER"));
    DialogKeys::type("L");
    QCOMPARE(d.categoryList("CATEGORY-POWER")->currentText(), QStringLiteral("LOW"));
}

// Adds a template to the folder that init() made. The tests call it before open(), so the file is
// there when the dialog gets the folder. It returns the full path, or an empty string when the
// file can't be opened.
QString TExportCBRTest::writeTemplate(const QString& name, const QByteArray& text)
{
    QFile file(QDir(m_templates->path()).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text);
    return file.fileName();
}

void TExportCBRTest::opensWithItsPresets()
{
    TExportCBR& d = open();
    QCOMPARE(d.objectName(), QStringLiteral("ExportCBR"));
    // The station's call is UA3ABC/P. The slash would split the path, so the proposed file name
    // has a hyphen in its place.
    QCOMPARE(d.fileName(), QDir(m_services->documents.path()).filePath("UA3ABC-P.cbr"));
    // CQ-WW.txt was created first, but the list is sorted, so ARRL-DX.txt comes first and is the
    // one chosen.
    QCOMPARE(d.cbFormat()->currentText(), QStringLiteral("ARRL-DX.txt"));
    QCOMPARE(d.dpeDateBegin()->text(), QStringLiteral("15.06.2024 14:00"));
    QCOMPARE(d.dpeDateEnd()->text(), QStringLiteral("16.06.2024 13:59"));
    QCOMPARE(d.memEquipment()->toPlainText(), QStringLiteral("IC-9700, 4 x 11 el. yagi"));
    QVERIFY(d.cbOpenFileAfterExport()->isChecked());
    QVERIFY(d.btnOk()->isDefault());
    QVERIFY(!d.btnCancel()->isDefault());
    // The contest name is where the user types first.
    QTRY_COMPARE(QApplication::focusWidget(), d.leContestName()->lineEdit());
    QVERIFY(d.leContestName()->text().isEmpty());

    // The components the language file names, each a child of the dialog.
    for (const char* name :
        { "lbFile", "feFile", "leContestName", "lbFormat", "cbFormat", "lbDateBegin",
            "dpeDateBegin", "lbDateEnd", "dpeDateEnd", "lbCategoryAssisted", "lbCBand", "lbCMode",
            "lbCOperator", "lbCPower", "lbCStation", "lbCTime", "lbCTransmiter", "lbCOverlay",
            "leLocation", "leClaimedScore", "leOperators", "leClub", "lbEquipment", "memEquipment",
            "lbMissing", "cbOpenFileAfterExport", "lbFormatCBR", "btnOk", "btnCancel" })
        QVERIFY2(d.findChild<QWidget*>(QString::fromLatin1(name)), name);
    // A language file can replace these texts, so a label must show tags as characters and not act
    // on them.
    for (QLabel* label : d.findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    // The link looks like one.
    QLabel* link = d.findChild<QLabel*>("lbFormatCBR");
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->font().underline());
    QCOMPARE(link->palette().color(QPalette::WindowText), link->palette().color(QPalette::Link));
}

void TExportCBRTest::everyCategoryListOffersItsItemsAndStartsEmpty_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    // The first column is the object name by which the test finds the list. The items are compared
    // in order, so moving one in the dialog fails its row too.
    QTest::newRow("cbCAssisted") << "cbCAssisted" << QStringList { "ASSISTED", "NON-ASSISTED" };
    QTest::newRow("cbCBand") << "cbCBand"
                             << QStringList { "ALL", "160M", "80M", "40M", "20M", "15M", "10M",
                                    "6M", "4M", "2M", "222", "432", "902", "1.2G", "2.3G", "3.4G",
                                    "5.7G", "10G", "24G", "47G", "75G", "122G", "134G", "241G",
                                    "Light", "VHF-3-BAND", "VHF-FM-ONLY" };
    QTest::newRow("cbCMode") << "cbCMode"
                             << QStringList { "SSB", "CW", "RTTY", "DIGI", "FM", "MIXED" };
    QTest::newRow("cbCOperator") << "cbCOperator"
                                 << QStringList { "SINGLE-OP", "MULTI-OP", "CHECKLOG" };
    QTest::newRow("cbCPower") << "cbCPower" << QStringList { "HIGH", "LOW", "QRP" };
    QTest::newRow("cbCStation") << "cbCStation"
                                << QStringList { "FIXED", "MOBILE", "PORTABLE", "ROVER",
                                       "ROVER-LIMITED", "ROVER-UNLIMITED", "EXPEDITION", "HQ",
                                       "SCHOOL", "DISTRIBUTED", "EXPLORER" };
    QTest::newRow("cbCTime") << "cbCTime"
                             << QStringList { "6-HOURS", "8-HOURS", "12-HOURS", "24-HOURS" };
    QTest::newRow("cbCTransmiter")
        << "cbCTransmiter" << QStringList { "ONE", "TWO", "LIMITED", "UNLIMITED", "SWL" };
    QTest::newRow("cbCOverlay") << "cbCOverlay"
                                << QStringList { "CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH",
                                       "NOVICE-TECH", "YL" };
}

void TExportCBRTest::everyCategoryListOffersItsItemsAndStartsEmpty()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    TExportCBR& d = open();
    auto* list = d.findChild<QComboBox*>(name);
    QVERIFY(list);
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    QCOMPARE(offered, items);
    // Index -1 means that nothing is chosen. Starting at the first item would put a category into
    // the log that the user didn't pick.
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(list->currentText().isEmpty());
    // The user picks from the items only.
    QVERIFY(!list->isEditable());
}

void TExportCBRTest::isFixedInSizeAndCentredOnTheMainWindow()
{
    TExportCBR& d = open();
    // Equal minimum and maximum sizes are how a Qt widget is fixed in size.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(d.width() > 0 && d.height() > 0);
    const QPoint offset = d.frameGeometry().center() - m_window->frameGeometry().center();
    // The distance is the sum of both offsets without their signs, which leaves room for rounding:
    // (2,-1) gives 3 and passes, (3,2) gives 5 and fails.
    QVERIFY2(offset.manhattanLength() <= 4,
        qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void TExportCBRTest::listsTheTemplateFoldersSortedWithSubfolders()
{
    // A second folder adds its own entries; a name the first already lists is not repeated.
    QTemporaryDir user;
    // The slash makes "old/" a folder. CQ-WW.txt is in both places, so it shows which folder wins
    // when a name is repeated.
    for (const char* name : { "my-contest.txt", "CQ-WW.txt", "old/", "Zeta.txt" })
        QVERIFY(makeEntry(user.path(), QString::fromLatin1(name)));
    QVERIFY(makeEntry(m_templates->path(), QStringLiteral("archive/")));
    TExportCBR& d = open({ m_templates->path(), user.path() });
    QStringList listed;
    for (int i = 0; i < d.cbFormat()->count(); ++i)
        listed << d.cbFormat()->itemText(i);
    // Folders and files share one order that ignores case: "archive" comes before "ARRL-DX.txt"
    // because c is before r, and "my-contest.txt" before "Zeta.txt", although capitals come first
    // in ASCII.
    QCOMPARE(listed,
        (QStringList { "archive", "ARRL-DX.txt", "CQ-WW.txt", "Generic-serial.txt",
            "my-contest.txt", "old", "Zeta.txt" }));
    QCOMPARE(d.cbFormat()->currentIndex(), 0);
    // The writer reads each entry from the folder that listed it.
    DialogKeys::clickItem(d.cbFormat(), "my-contest.txt");
    QCOMPARE(d.options().templatePath, QDir(user.path()).filePath("my-contest.txt"));
    DialogKeys::clickItem(d.cbFormat(), "CQ-WW.txt");
    QCOMPARE(d.options().templatePath, QDir(m_templates->path()).filePath("CQ-WW.txt"));
}

void TExportCBRTest::theUsersTemplatesAreSortedInAndHideShippedOnes()
{
    // The user's own folder is listed first: its names go in among the shipped ones in one
    // sorted list, and its CQ-WW.txt is the one the writer reads.
    QTemporaryDir user;
    for (const char* name : { "Club-sprint.txt", "CQ-WW.txt", "aaa-first.txt" })
        QVERIFY(makeEntry(user.path(), QString::fromLatin1(name)));
    // The order of the folders decides which file a repeated name stands for, not where the name
    // is listed. With the user's folder first, CQ-WW.txt now resolves there, the reverse of the
    // test before.
    TExportCBR& d = open({ user.path(), m_templates->path() });
    QStringList listed;
    for (int i = 0; i < d.cbFormat()->count(); ++i)
        listed << d.cbFormat()->itemText(i);
    QCOMPARE(listed,
        (QStringList { "aaa-first.txt", "ARRL-DX.txt", "Club-sprint.txt", "CQ-WW.txt",
            "Generic-serial.txt" }));
    QCOMPARE(d.options().templatePath, QDir(user.path()).filePath("aaa-first.txt"));
    DialogKeys::clickItem(d.cbFormat(), "CQ-WW.txt");
    QCOMPARE(d.options().templatePath, QDir(user.path()).filePath("CQ-WW.txt"));
    DialogKeys::clickItem(d.cbFormat(), "ARRL-DX.txt");
    // A name found in one folder alone is still read from that folder, even when it is the second.
    QCOMPARE(d.options().templatePath, QDir(m_templates->path()).filePath("ARRL-DX.txt"));
}

void TExportCBRTest::anEmptyOrMissingFolderLeavesNoTemplateChosen()
{
    QTemporaryDir empty;
    // An existing folder without entries and a path that doesn't exist are treated alike: neither
    // adds an entry or stops the dialog from opening.
    TExportCBR& d = open({ empty.path(), empty.filePath("missing") });
    QCOMPARE(d.cbFormat()->count(), 0);
    QCOMPARE(d.cbFormat()->currentIndex(), -1);
    // The path must be empty and not that of a folder, so that the caller can tell that no
    // template was chosen.
    QVERIFY(d.options().templatePath.isEmpty());
}

void TExportCBRTest::whatTheUserChoosesIsWhatTheWriterGets()
{
    TExportCBR& d = open();
    using namespace DialogKeys;
    // Nothing is focused first: the contest name has the keyboard when the dialog opens, so the
    // text goes there.
    type("RDXC 2024");
    tabTo(d.cbFormat());
    key(Qt::Key_Down); // from ARRL-DX.txt to the next template
    tabTo(d.dpeDateBegin());
    type("17062024"); // day, month, year; the time keeps its 14:00
    tabTo(d.findChild<QComboBox*>("cbCAssisted"));
    type("NON");
    tabTo(d.findChild<QComboBox*>("cbCBand"));
    // Both characters are needed. Several bands start with 2, among them 20M, which comes earlier
    // in the list, and "2M" matches one item alone.
    type("2M");
    clickItem(d.findChild<QComboBox*>("cbCMode"), "MIXED");
    tabTo(d.findChild<QComboBox*>("cbCPower"));
    type("Q");
    clickItem(d.findChild<QComboBox*>("cbCTime"), "24-HOURS");
    clickItem(d.findChild<QComboBox*>("cbCOverlay"), "YOUTH");
    tabTo(d.memEquipment());
    // Ctrl+End moves behind the preset equipment text, so the typing adds to it. Return starts a
    // new line inside this edit and doesn't press the default button, which the "\n" in the
    // expected equipment confirms.
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Return);
    type("73 to all");
    tabTo(d.cbOpenFileAfterExport());
    // The box is checked when the dialog opens, so one press of Space clears it.
    key(Qt::Key_Space);
    QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // The dialog object lives until cleanup(), so its options can still be read after OK has
    // closed it.
    const CabrilloOptions o = d.options();
    QCOMPARE(o.contestName, QStringLiteral("RDXC 2024"));
    QCOMPARE(o.templatePath, QDir(m_templates->path()).filePath("CQ-WW.txt"));
    QCOMPARE(o.begin.date(), QDate(2024, 6, 17));
    QCOMPARE(o.begin.time(), QTime(14, 0));
    // The begin now lies after the end, 17 June against 16 June. The dialog returns both as
    // entered and doesn't swap or adjust them.
    QCOMPARE(o.end.date(), QDate(2024, 6, 16));
    QCOMPARE(o.end.time(), QTime(13, 59));
    QCOMPARE(o.categoryAssisted, QStringLiteral("NON-ASSISTED"));
    QCOMPARE(o.categoryBand, QStringLiteral("2M"));
    QCOMPARE(o.categoryMode, QStringLiteral("MIXED"));
    QCOMPARE(o.categoryOperator, QString());
    QCOMPARE(o.categoryPower, QStringLiteral("QRP"));
    QCOMPARE(o.categoryStation, QString());
    QCOMPARE(o.categoryTime, QStringLiteral("24-HOURS"));
    QCOMPARE(o.categoryTransmitter, QString());
    QCOMPARE(o.categoryOverlay, QStringLiteral("YOUTH"));
    QCOMPARE(o.equipment, QStringLiteral("IC-9700, 4 x 11 el. yagi\n73 to all"));
    QVERIFY(!o.openFileAfterExport);
}

void TExportCBRTest::untouchedListsGiveEmptyCategories()
{
    TExportCBR& d = open();
    // OK stays disabled without a power category, so even the test of untouched lists has to
    // choose this one.
    choosePower(d);
    DialogKeys::focus(d.leContestName());
    DialogKeys::key(Qt::Key_Return); // the default button
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const CabrilloOptions o = d.options();
    // These twelve texts are all left alone. An untouched list has to give an empty text, not its
    // first item or a placeholder.
    for (const QString& category : { o.categoryAssisted, o.categoryBand, o.categoryMode,
             o.categoryOperator, o.categoryStation, o.categoryTime, o.categoryTransmitter,
             o.categoryOverlay, o.location, o.claimedScore, o.operators, o.club })
        QVERIFY(category.isEmpty());
    QCOMPARE(o.categoryPower, QStringLiteral("LOW"));
    QCOMPARE(o.templatePath, QDir(m_templates->path()).filePath("ARRL-DX.txt"));
    QVERIFY(o.contestName.isEmpty());
    QVERIFY(o.openFileAfterExport);
    QCOMPARE(o.begin, DateTime::fromDateAndTime(QDate(2024, 6, 15), QTime(14, 0)));
    QCOMPARE(o.end, DateTime::fromDateAndTime(QDate(2024, 6, 16), QTime(13, 59)));
}

void TExportCBRTest::okWaitsForThePowerCategory()
{
    TExportCBR& d = open();
    // Robots take a log without it as one of high power.
    QVERIFY(!d.btnOk()->isEnabled());
    QVERIFY2(d.lbMissing()->text().contains("lbCPower"), qPrintable(d.lbMissing()->text()));
    QVERIFY(d.lbMissing()->isVisible());
    DialogKeys::focus(d.leContestName());
    // Enter goes to the default button, which is disabled, so nothing may happen. Rejected is also
    // the result of a dialog that hasn't finished, so the check that it is still visible carries
    // the proof.
    DialogKeys::key(Qt::Key_Return);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    choosePower(d);
    QVERIFY(d.btnOk()->isEnabled());
    QVERIFY(d.lbMissing()->text().isEmpty());
    QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TExportCBRTest::aTemplateWithRulesAsksWhatItsContestNeeds()
{
    // The lines before [Contest] describe fields, those after it the rules. Required names
    // contest, location and band; power isn't in it, yet the dialog asks for it as well.
    writeTemplate("VHF.txt",
        "FREQ:5\r\nCALL:13\r\nGRID:4\r\n[Contest]\r\nContest=ARRL-VHF-JUN\r\n"
        "Location=section\r\nRequired=CONTEST LOCATION CATEGORY-BAND\r\n"
        "CATEGORY-BAND=ALL 6M 2M\r\nCATEGORY-MODE=MIXED\r\nCATEGORY-POWER=LOW QRP\r\n"
        "Score=computed\r\nMultiplier=GRID\r\n");
    writeTemplate("Island.txt", "CALL:13\r\n[Contest]\r\nContest=RSGB-IOTA\r\nLocation=none\r\n");
    // Two calls in two different grids, with GRID as the multiplier. The counted score of 4
    // expected below fits two QSOs times two grids.
    QsoRecord a;
    a.setText(Field::Call, u"W2ABC");
    a.setText(Field::GridSquare, u"FN31pr");
    QsoRecord b = a;
    b.setText(Field::Call, u"K1XYZ");
    b.setText(Field::GridSquare, u"FN42");
    const std::vector<QsoRecord> log { a, b };
    const SpanQsoSource records(log);
    TExportCBR& d = open();
    // The dialog needs the log for what it works out itself: the counted score here, and the
    // contest id for the log's mode in the next test.
    d.setLog(&records, nullptr);
    DialogKeys::clickItem(d.cbFormat(), "VHF.txt");

    // The contest's id, the lists it allows (its one mode chosen), LOCATION asked as a section,
    // the counted score where a typed one would go.
    QCOMPARE(d.leContestName()->text(), QStringLiteral("ARRL-VHF-JUN"));
    QStringList bands;
    for (int i = 0; i < d.categoryList("CATEGORY-BAND")->count(); ++i)
        bands << d.categoryList("CATEGORY-BAND")->itemText(i);
    // The rule replaces the 27 usual bands by its own three, in the order in which it names them.
    QCOMPARE(bands, (QStringList { "ALL", "6M", "2M" }));
    QCOMPARE(d.categoryList("CATEGORY-MODE")->currentText(), QStringLiteral("MIXED"));
    QCOMPARE(d.categoryList("CATEGORY-POWER")->count(), 2);
    QVERIFY(d.leLocation()->isEnabled());
    QCOMPARE(d.leLocation()->lineEdit()->placeholderText(), QStringLiteral("lbLocationSection"));
    QCOMPARE(d.leClaimedScore()->lineEdit()->placeholderText(), QStringLiteral("4"));
    QVERIFY(!d.btnOk()->isEnabled());
    // Band and location are empty and required by the template, and power is always asked for. The
    // mode isn't listed as missing, because its single allowed value was chosen already.
    for (const char* missing : { "lbCBand", "lbCPower", "leLocation" })
        QVERIFY2(d.lbMissing()->text().contains(missing), qPrintable(d.lbMissing()->text()));
    QVERIFY(!d.lbMissing()->text().contains("lbCMode"));

    using namespace DialogKeys;
    tabTo(d.categoryList("CATEGORY-BAND"));
    // One key is enough now: of ALL, 6M and 2M only the last starts with 2.
    type("2");
    tabTo(d.categoryList("CATEGORY-POWER"));
    type("Q");
    // Band and power are set, but LOCATION is still empty, so OK must stay disabled until the last
    // missing value is there.
    QVERIFY(!d.btnOk()->isEnabled());
    tabTo(d.leLocation());
    type("DX");
    QVERIFY(d.btnOk()->isEnabled());
    QVERIFY(d.lbMissing()->text().isEmpty());
    // A typed score is digits only.
    tabTo(d.leClaimedScore());
    type("12a3");
    QCOMPARE(d.leClaimedScore()->text(), QStringLiteral("123"));
    tabTo(d.leOperators());
    type("UA3ABC RA3XYZ");
    tabTo(d.leClub());
    type("RCC");
    // An emptied contest id is missing again.
    tabTo(d.leContestName());
    // Selecting all and deleting empties the edit as a user would. The id typed next counts as the
    // user's own and no longer follows the template.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    QVERIFY(!d.btnOk()->isEnabled());
    type("ARRL-VHF-SEP");
    QVERIFY(d.btnOk()->isEnabled());

    // A template whose contest has no LOCATION leaves the edit closed; the typed id stays.
    clickItem(d.cbFormat(), "Island.txt");
    QVERIFY(!d.leLocation()->isEnabled());
    QCOMPARE(d.leContestName()->text(), QStringLiteral("ARRL-VHF-SEP"));
    // The edit still holds "DX" but is closed, and a closed edit gives no location. The text isn't
    // lost: after the return to VHF.txt the options hold "DX" again.
    QVERIFY(d.options().location.isEmpty());
    clickItem(d.cbFormat(), "VHF.txt");
    // Island.txt doesn't limit these lists, yet going there and back keeps the user's choices,
    // since both are allowed by either template.
    QCOMPARE(d.categoryList("CATEGORY-POWER")->currentText(), QStringLiteral("QRP"));
    QCOMPARE(d.categoryList("CATEGORY-BAND")->currentText(), QStringLiteral("2M"));

    QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const CabrilloOptions o = d.options();
    QCOMPARE(o.contestName, QStringLiteral("ARRL-VHF-SEP"));
    QCOMPARE(o.location, QStringLiteral("DX"));
    QCOMPARE(o.categoryBand, QStringLiteral("2M"));
    QCOMPARE(o.categoryPower, QStringLiteral("QRP"));
    QCOMPARE(o.categoryMode, QStringLiteral("MIXED"));
    // The typed score wins over the counted 4, which was shown just as a placeholder.
    QCOMPARE(o.claimedScore, QStringLiteral("123"));
    QCOMPARE(o.operators, QStringLiteral("UA3ABC RA3XYZ"));
    QCOMPARE(o.club, QStringLiteral("RCC"));
}

void TExportCBRTest::theProposedContestFollowsTheTemplateUntilTyped()
{
    // Contest.CW overrides Contest when the log was made in CW. Both records below are CW, so the
    // plain CQ-WPX-SSB must not be proposed.
    writeTemplate(
        "A.txt", "CALL:13\r\n[Contest]\r\nContest=CQ-WPX-SSB\r\nContest.CW=CQ-WPX-CW\r\n");
    writeTemplate("B.txt", "CALL:13\r\n[Contest]\r\nContest=RDXC\r\n");
    QsoRecord cw;
    cw.setText(Field::Mode, u"CW");
    const std::vector<QsoRecord> log { cw, cw };
    const SpanQsoSource records(log);
    TExportCBR& d = open();
    d.setLog(&records, nullptr);
    DialogKeys::clickItem(d.cbFormat(), "A.txt");
    QCOMPARE(d.leContestName()->text(), QStringLiteral("CQ-WPX-CW")); // a CW log
    DialogKeys::clickItem(d.cbFormat(), "B.txt");
    QCOMPARE(d.leContestName()->text(), QStringLiteral("RDXC"));
    // The proposal is withdrawn and RDXC doesn't stay behind, because the user typed nothing. An
    // id that was typed would be kept, as in the test before.
    DialogKeys::clickItem(d.cbFormat(), "CQ-WW.txt"); // fields alone: no id
    QVERIFY(d.leContestName()->text().isEmpty());
}

void TExportCBRTest::rulesThatDoNotReadStopOkWithTheirReason()
{
    writeTemplate("Bad.txt", "CALL:13\r\n[Contest]\r\nSponsor=CQ\r\n");
    TExportCBR& d = open();
    // Power is chosen first, so that OK is enabled and the bad rules alone can disable it.
    choosePower(d);
    QVERIFY(d.btnOk()->isEnabled());
    DialogKeys::clickItem(d.cbFormat(), "Bad.txt");
    QVERIFY(!d.btnOk()->isEnabled());
    QCOMPARE(d.lbMissing()->text(),
        QStringLiteral("Bad.txt, line 3: Error Cabrillo contest rules - unknown key Sponsor"));
    // Choosing a readable template has to clear the error, so one bad file doesn't block the
    // dialog for good.
    DialogKeys::clickItem(d.cbFormat(), "CQ-WW.txt");
    QVERIFY(d.btnOk()->isEnabled());
}

void TExportCBRTest::anEmptyLogShowsDayZeroAndGivesItBack()
{
    // The dialog is built here and not by open(), which would set the date range of June 2024.
    m_dialog
        = new TExportCBR(m_services->context(kFormatPage), { m_templates->path() }, m_window.get());
    m_dialog->setDateRange(DateTime(), DateTime());
    m_dialog->show();
    QCOMPARE(m_dialog->dpeDateBegin()->text(), QStringLiteral("30.12.1899 00:00"));
    // The edits show day zero as a date, but the options must equal the empty DateTime that went
    // in, so showing it changes nothing.
    QCOMPARE(m_dialog->options().begin, DateTime());
    QCOMPARE(m_dialog->options().end, DateTime());
}

void TExportCBRTest::browseAsksBeforeOverwritingAndTakesTheChosenFile()
{
    TExportCBR& d = open();
    const QString chosen = QDir(m_services->documents.path()).filePath("contest/rdxc.cbr");
    // The choice is queued before the click, because the save dialog is opened and answered while
    // the click is handled.
    m_services->fileDialogs.choose(chosen);
    QTest::mouseClick(d.feFile()->browseButton(), Qt::LeftButton);
    QCOMPARE(m_services->fileDialogs.requests().size(), std::size_t(1));
    const FileDialogs::Request& request = m_services->fileDialogs.requests().front();
    // With no answer queued the replace question gets a Yes, so the name is taken after being
    // asked about once.
    QCOMPARE(m_services->checkedFiles, QStringList { chosen });
    QCOMPARE(request.filter, QStringLiteral("Cabrillo files|*.cbr|All files|*"));
    // The dialog splits the proposed path: its folder and its file name reach the save dialog
    // separately, so browsing starts at the proposal.
    QCOMPARE(request.folder, m_services->documents.path());
    QCOMPARE(request.fileName, QStringLiteral("UA3ABC-P.cbr"));
    QCOMPARE(d.fileName(), chosen);
}

void TExportCBRTest::cancelledBrowseKeepsTheFileName()
{
    TExportCBR& d = open();
    const QString before = d.fileName();
    m_services->fileDialogs.cancel();
    QTest::mouseClick(d.feFile()->browseButton(), Qt::LeftButton);
    // One request shows that the save dialog did open and was cancelled. Without this check an
    // unchanged name would also fit a button that does nothing.
    QCOMPARE(m_services->fileDialogs.requests().size(), std::size_t(1));
    QCOMPARE(d.fileName(), before);
}

void TExportCBRTest::aFileRefusedAtTheBrowseIsProposedAgain()
{
    TExportCBR& d = open();
    choosePower(d);
    const QString chosen = QDir(m_services->documents.path()).filePath("contest/rdxc.cbr");
    // No to the first choice: the save dialog opens again at that name; Yes to the second.
    m_services->fileAnswers = { false, true };
    // Each opening of the save dialog uses up one queued choice, so two are needed, one for each
    // answer.
    m_services->fileDialogs.choose(chosen);
    m_services->fileDialogs.choose(chosen);
    QTest::mouseClick(d.feFile()->browseButton(), Qt::LeftButton);
    const auto& requests = m_services->fileDialogs.requests();
    QCOMPARE(requests.size(), std::size_t(2));
    // The second dialog starts from the refused name, in the "contest" folder with rdxc.cbr, and
    // not from the first proposal, UA3ABC-P.cbr.
    QCOMPARE(requests[1].folder, QDir(m_services->documents.path()).filePath("contest"));
    QCOMPARE(requests[1].fileName, QStringLiteral("rdxc.cbr"));
    QCOMPARE(requests[1].filter, requests[0].filter);
    QCOMPARE(m_services->checkedFiles, QStringList({ chosen, chosen }));
    QCOMPARE(d.fileName(), chosen);
    // The name the browse had confirmed is not asked about a second time at OK.
    QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Both questions came from the browse. A third entry would mean that OK had asked again about
    // a name already confirmed.
    QCOMPARE(m_services->checkedFiles.size(), 2);
}

void TExportCBRTest::okOnAFileRefusedKeepsTheDialogOpen()
{
    TExportCBR& d = open();
    choosePower(d);
    const QString proposed = d.fileName();
    // One No is queued. Once it is used the queue is empty, and an empty queue answers Yes, which
    // is why the second press of OK below succeeds.
    m_services->fileAnswers = { false };
    QTest::mouseClick(d.btnOk(), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(d.fileName(), proposed);
    // The proposed name was not confirmed in a browse, so OK itself has to ask about it before
    // taking it.
    QCOMPARE(m_services->checkedFiles, QStringList { proposed });
    // Enter presses OK as well: asked again, and this time taken.
    DialogKeys::focus(d.leContestName());
    DialogKeys::key(Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(m_services->checkedFiles, QStringList({ proposed, proposed }));
}

void TExportCBRTest::theFormatLinkOpensTheCabrilloPage()
{
    TExportCBR& d = open();
    QTest::mouseClick(d.formatLink(), Qt::LeftButton);
    // The whole list is compared, so a click that opened the page twice would fail as well.
    QCOMPARE(m_services->desktop.urls, QList<QUrl> { QUrl(kFormatPage) });
    QVERIFY(d.isVisible()); // the dialog stays open
}

void TExportCBRTest::aPressDraggedOffTheLinkOpensNothing()
{
    TExportCBR& d = open();
    LinkLabel* link = d.formatLink();
    QTest::mousePress(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
    // The point is relative to the link's top left corner, so (-20,-20) lies outside it. A release
    // there takes the press back, as with a button.
    QTest::mouseRelease(link, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QVERIFY(m_services->desktop.urls.isEmpty());
}

void TExportCBRTest::cancelClosesWithoutOptions()
{
    TExportCBR& d = open();
    QTest::mouseClick(d.btnCancel(), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
    // Cancel leaves at once: no save dialog opens on the way out, although a file name is
    // proposed.
    QVERIFY(m_services->fileDialogs.requests().empty());
}

QTEST_MAIN(TExportCBRTest)
#include "TExportCBRTest.moc"
