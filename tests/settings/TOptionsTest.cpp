/*
 * Drives the options dialog with simulated keys and clicks against a settings file in a temporary
 * folder, then checks both the widgets and the bytes that reach the disk. A Run ties one IniFile
 * to one TOptions restored from it, and leaving its scope stands for the end of the program. Tests
 * about stored values therefore close one Run before they read the file or start the next one on
 * the same path. That path is shared by all the tests, so the file is removed ahead of each of
 * them.
 */
#include "TOptions.h"
#include "IniFile.h"
#include "LabelledEdit.h"
#include "PageControl.h"
#include "TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// QVERIFY returns from this helper alone: if the file can't be opened the test is marked as
// failed, yet its caller carries on. Opening with WriteOnly empties an existing file, and the
// QFile destructor flushes and closes it, so a Run created afterwards reads the complete content.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Types one character the way a keyboard delivers it, also for letters outside ASCII.
void typeCharacter(QWidget* widget, QChar ch)
{
    // The key code is 0, so the widget has just the event's text to go by. sendEvent delivers at
    // once, which lets the caller check the field right after the call.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
}

} // namespace

// One run of the program as far as the options dialog goes: the settings file is read, the
// dialog is created and restored before anything is shown.
struct Run
{
    // Must stay declared above options: members are initialised in declaration order, and options
    // is constructed from this object.
    IniFile ini;
    std::unique_ptr<TOptions> options;

    explicit Run(const QString& path)
        : ini(path)
        , options(std::make_unique<TOptions>(ini))
    {
        // Restoring here, with the dialog still hidden, means that a test can read stored values
        // without calling show().
        options->FormStorage().RestoreFormPlacement();
    }
    // The dialog goes first, because its destruction can still write settings and needs the
    // IniFile alive for that. hiddenDialogWritesTheFirstStartFile depends on this write.
    ~Run() { options.reset(); }
};

class TOptionsTest : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object, so a file left by one test would be seen by the
    // next if init() didn't delete it.
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("Scriblog.ini")); }

private Q_SLOTS:
    // Qt Test calls this before every test function and before every data row. The result of
    // remove() is ignored, since there is nothing to delete the first time.
    void init() { QFile::remove(path()); }

    void componentsAreCreatedInTheOrderOfTheLanguageFile()
    {
        Run run(path());
        TOptions& dialog = *run.options;
        QCOMPARE(dialog.objectName(), QStringLiteral("Options"));
        QCOMPARE(dialog.size(), QSize(566, 438));
        // Equal minimum and maximum sizes are what make the dialog impossible to resize.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.windowTitle().isEmpty());
        // The captions differ on purpose in this check: btnCancel starts without text, while btnOk
        // and leCall show their own component names until something translates them.
        QVERIFY(dialog.btnCancel()->text().isEmpty());
        QCOMPARE(dialog.btnOk()->text(), QStringLiteral("btnOk"));
        QCOMPARE(dialog.leCall()->labelText(), QStringLiteral("leCall"));
        QCOMPARE(dialog.leCall()->label()->textFormat(), Qt::PlainText);

        // findChildren() walks the tree depth first and lists a parent before its children, so
        // this one list checks the nesting as well as the creation order: the edits come between
        // tsMyStation and tsAddition, the check boxes after tsAddition.
        QStringList names;
        for (QObject* child : dialog.findChildren<QObject*>()) {
            const QString name = child->objectName();
            // The tab bar's own scroll buttons and Qt's internal parts are not components.
            const bool internal = name.startsWith(QStringLiteral("qt_"))
                || qobject_cast<QTabBar*>(child->parent()) != nullptr;
            if (!name.isEmpty() && !internal)
                names << name;
        }
        const QStringList expected { "btnOk", "pcOptions", "tsMyStation", "leCall", "leLocator",
            "leAddress", "leEquipment", "leEmail", "leName", "leZipCode", "leCountry", "leCity",
            "tsAddition", "cbSkipFilledField", "cbAutoIncrementNumber", "cbCopyNumberAdd",
            "cbSWLMode", "cbTimesLater", "cbSerialPerBand", "MainWindow", "btnCancel" };
        // QCOMPARE reports just the first difference between two lists, so the whole list is
        // printed to show what moved.
        if (names != expected)
            qWarning() << names;
        QCOMPARE(names, expected);
        // Switching pages keeps that order, and a page's title is its tab's caption.
        dialog.show();
        // QWidget::raise() moves a widget to the end of its parent's child list. A page control
        // that raised the page it switches to would thus change the order of the components, and
        // the loop below would find tsAddition first.
        dialog.pcOptions()->setCurrentIndex(1);
        dialog.pcOptions()->setCurrentIndex(0);
        QStringList pages;
        for (QObject* child : dialog.pcOptions()->children()) {
            if (child->objectName().startsWith(QStringLiteral("ts")))
                pages << child->objectName();
        }
        QCOMPARE(pages, (QStringList { "tsMyStation", "tsAddition" }));
        QCOMPARE(dialog.pcOptions()->tabBar()->tabText(1), QStringLiteral("tsAddition"));
        // The title is changed after the page was added, so the tab has to follow later changes
        // and not just take over the title once.
        dialog.pcOptions()->page(1)->setWindowTitle(QStringLiteral("Additional"));
        QCOMPARE(dialog.pcOptions()->tabBar()->tabText(1), QStringLiteral("Additional"));
        dialog.reject();
        auto* memo = dialog.findChild<QWidget*>(QStringLiteral("MainWindow"));
        QVERIFY(memo);
        // isHidden() is true for a widget that was itself hidden, whereas !isVisible() would hold
        // for any child of the dialog closed above and prove nothing.
        QVERIFY(memo->isHidden());
    }

    // Tab order is a separate matter from creation order: leAddress is created third but is
    // reached seventh, after the row of leZipCode, leCountry and leCity. A change to one order
    // must leave the other as it is.
    void tabOrderFollowsTheLayout()
    {
        Run run(path());
        TOptions& dialog = *run.options;
        QList<QWidget*> expected;
        for (LabelledEdit* edit : { dialog.leCall(), dialog.leLocator(), dialog.leName(),
                 dialog.leZipCode(), dialog.leCountry(), dialog.leCity(), dialog.leAddress(),
                 dialog.leEmail(), dialog.leEquipment() })
            expected << edit->lineEdit();
        // leCall, leLocator and leName stand one under the other, the row of three below them.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // focusWidget() of the dialog names the child that holds the focus inside it, so the check
        // doesn't need the window to be the active one on the desktop.
        QCOMPARE(dialog.focusWidget(), dialog.leCall()->lineEdit());
        for (int i = 1; i < expected.size(); ++i) {
            // Each Tab goes to the edit that should have the focus by now, so a wrong step is
            // reported at the field where the chain breaks.
            QTest::keyClick(expected[i - 1], Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget(), expected[i]);
        }
        QVERIFY(dialog.leLocator()->y() > dialog.leCall()->y());
        QVERIFY(dialog.leName()->y() > dialog.leLocator()->y());
        QCOMPARE(dialog.leCountry()->y(), dialog.leZipCode()->y());
        QCOMPARE(dialog.leCity()->y(), dialog.leZipCode()->y());
        QVERIFY(dialog.leCountry()->x() > dialog.leZipCode()->x());
        QVERIFY(dialog.leCity()->x() > dialog.leCountry()->x());
        QVERIFY(dialog.leZipCode()->y() > dialog.leName()->y());
        QVERIFY(dialog.leAddress()->y() > dialog.leZipCode()->y());
        QVERIFY(dialog.leEmail()->y() > dialog.leAddress()->y());
        QVERIFY(dialog.leEquipment()->y() > dialog.leEmail()->y());
        // The address and equipment lines take the whole width of the row of three.
        const int rowWidth = dialog.leCity()->geometry().right() - dialog.leZipCode()->x();
        QCOMPARE(dialog.leAddress()->width(), rowWidth + 1);
        QCOMPARE(dialog.leEquipment()->width(), rowWidth + 1);
        dialog.reject();
    }

    // Capitals are a matter of typing, not of the field's content: text from the clipboard, like
    // text from the settings file, must arrive unchanged. Upper-casing in a text-changed handler
    // would break the last check.
    void typedLettersBecomeCapitalsPastedTextIsKept()
    {
        Run run(path());
        TOptions& dialog = *run.options;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* call = dialog.leCall()->lineEdit();
        QTest::keyClicks(call, QStringLiteral("ua1abc/p"));
        QCOMPARE(dialog.leCall()->text(), QStringLiteral("UA1ABC/P"));
        typeCharacter(call, QChar(0x044F)); // Cyrillic small ya keeps its case
        // QString::toUpper() would turn U+044F into U+042F, so this fails if the conversion is
        // widened from the Latin letters to all of Unicode.
        QCOMPARE(dialog.leCall()->text(), QStringLiteral("UA1ABC/P") + QChar(0x044F));

        for (LabelledEdit* edit : { dialog.leLocator(), dialog.leName(), dialog.leZipCode(),
                 dialog.leCountry(), dialog.leCity() }) {
            QTest::keyClicks(edit->lineEdit(), QStringLiteral("ko85ab"));
            QCOMPARE(edit->text(), QStringLiteral("KO85AB"));
        }
        // These three fields take letters as typed; an e-mail address or a free description isn't
        // forced into capitals.
        for (LabelledEdit* edit : { dialog.leAddress(), dialog.leEmail(), dialog.leEquipment() }) {
            QTest::keyClicks(edit->lineEdit(), QStringLiteral("free text"));
            QCOMPARE(edit->text(), QStringLiteral("free text"));
        }

        QApplication::clipboard()->setText(QStringLiteral("ua1abc/p"));
        QLineEdit* name = dialog.leName()->lineEdit();
        // leName still holds KO85AB from the loop above. Selecting it all first makes the paste
        // replace that text instead of adding to it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dialog.leName()->text(), QStringLiteral("ua1abc/p"));
        dialog.reject();
    }

    void okStoresTheValuesForTheNextRun()
    {
        {
            Run run(path());
            TOptions& dialog = *run.options;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClicks(dialog.leCall()->lineEdit(), QStringLiteral("ua1abc/p"));
            // The leading space is there to be followed: the file keeps it as "leName_Text= ivan",
            // while operatorName() of the next run gives "ivan" without it. Pasting also keeps the
            // small letters that typing would turn into capitals.
            QApplication::clipboard()->setText(QStringLiteral(" ivan"));
            QTest::keyClick(dialog.leName()->lineEdit(), Qt::Key_V, Qt::ControlModifier);
            dialog.cbSWLMode()->setChecked(true);
            QTest::mouseClick(dialog.btnOk(), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
            // Read while the Run is still alive, so it is the click on OK that has to write the
            // file, not the end of the dialog.
            const QByteArray file = TestFiles::readBytes(path());
            QVERIFY(file.contains("leCall_Text=UA1ABC/P\r\n"));
            QVERIFY(file.contains("leName_Text= ivan\r\n"));
            QVERIFY(file.contains("cbSWLMode_Checked=TRUE\r\n"));
        }
        // Created after the first Run has gone out of scope, so nothing but the file can carry the
        // values over.
        Run next(path());
        QCOMPARE(next.options->stationCall(), QStringLiteral("UA1ABC/P"));
        QCOMPARE(next.options->operatorName(), QStringLiteral("ivan"));
        QVERIFY(next.options->swlMode());
        QVERIFY(!next.options->skipFilledField());
        QVERIFY(!next.options->autoIncrementNumber());
        QVERIFY(!next.options->copyNumberAdd());
        // The same dialog seen through its EntryOptions base has to give the same answers, because
        // callers may know nothing more than that interface.
        const EntryOptions& rules = *next.options;
        QCOMPARE(rules.stationCall(), QStringLiteral("UA1ABC/P"));
        QVERIFY(rules.swlMode());
    }

    void enterPressesOk()
    {
        Run run(path());
        TOptions& dialog = *run.options;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.leLocator()->lineEdit(), QStringLiteral("ko85"));
        // The key goes to the edit, not to the button. QDialog answers Return by clicking its
        // default button, so this fails if btnOk stops being the default or if the edit swallows
        // the key.
        QTest::keyClick(dialog.leLocator()->lineEdit(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(TestFiles::readBytes(path()).contains("leLocator_Text=KO85\r\n"));
    }

    void cancelRestoresTheStoredValues()
    {
        // "yes" is a spelling that reads as checked but isn't the one that gets written. Finding
        // cbSWLMode_Checked=TRUE at the end shows that Cancel rewrites the file with the restored
        // values rather than leaving it untouched.
        writeAll(path(), "[Options]\r\nleLocator_Text=KO85AB\r\ncbSWLMode_Checked=yes\r\n");
        Run run(path());
        TOptions& dialog = *run.options;
        QCOMPARE(dialog.stationLocator(), QStringLiteral("KO85AB"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.leLocator()->lineEdit()->selectAll();
        QTest::keyClicks(dialog.leLocator()->lineEdit(), QStringLiteral("lo01"));
        dialog.cbSWLMode()->setChecked(false);
        // The getter follows the field while the dialog is open, without waiting for OK. That is
        // why Cancel has to put the old text back into the widgets and can't simply close.
        QCOMPARE(dialog.stationLocator(), QStringLiteral("LO01"));
        QTest::mouseClick(dialog.btnCancel(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.stationLocator(), QStringLiteral("KO85AB"));
        QVERIFY(dialog.swlMode());
        const QByteArray file = TestFiles::readBytes(path());
        QVERIFY(file.contains("leLocator_Text=KO85AB\r\n"));
        QVERIFY(file.contains("cbSWLMode_Checked=TRUE\r\n"));
    }

    // Crosses the two ways to abandon the dialog with the two starting states. An empty "stored"
    // means that no file is written at all, which together with init() gives a first start.
    void cancelAndEscapeReturnToWhatTheDialogShowed_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QByteArray>("stored");
        const QByteArray values("[Options]\r\nleCall_Text=R9A\r\nleLocator_Text=KO85AB\r\n"
                                "cbSWLMode_Checked=yes\r\n");
        QTest::newRow("Cancel, stored values") << false << values;
        QTest::newRow("Escape, stored values") << true << values;
        QTest::newRow("Cancel, first start") << false << QByteArray();
        QTest::newRow("Escape, first start") << true << QByteArray();
    }

    void cancelAndEscapeReturnToWhatTheDialogShowed()
    {
        QFETCH(bool, escape);
        QFETCH(QByteArray, stored);
        if (!stored.isEmpty())
            writeAll(path(), stored);
        Run run(path());
        TOptions& dialog = *run.options;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The state to return to is taken from the open dialog, so the same checks serve both
        // starting states: R9A, KO85AB and checked with stored values, or empty, empty and
        // unchecked on a first start.
        const QString call = dialog.stationCall();
        const QString locator = dialog.stationLocator();
        const bool swl = dialog.swlMode();
        QLineEdit* edit = dialog.leLocator()->lineEdit();
        edit->setFocus();
        // Without the selection "lo01" would be added to a stored KO85AB instead of replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("lo01"));
        QTest::keyClicks(dialog.leCall()->lineEdit(), QStringLiteral("ua1abc"));
        QTest::keyClicks(dialog.leName()->lineEdit(), QStringLiteral("ivan"));
        // Inverting the shown state makes a real change in every row, whichever state the box
        // started in.
        dialog.cbSWLMode()->setChecked(!swl);
        if (escape)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.btnCancel(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.stationCall(), call);
        QCOMPARE(dialog.stationLocator(), locator);
        // leName is in neither starting state, so the typed IVAN has to disappear even though the
        // file holds no value to restore it from.
        QCOMPARE(dialog.operatorName(), QString());
        QCOMPARE(dialog.swlMode(), swl);
        const QByteArray file = TestFiles::readBytes(path());
        QVERIFY(file.contains("leCall_Text=" + call.toLatin1() + "\r\n"));
        QVERIFY(file.contains("leLocator_Text=" + locator.toLatin1() + "\r\n"));
        QVERIFY(file.contains("leName_Text=\r\n"));
        QVERIFY(file.contains(swl ? "cbSWLMode_Checked=TRUE" : "cbSWLMode_Checked=FALSE"));
    }

    // A negative FormVersion switches off both restoring and the automatic saving, but not an
    // explicit OK. The first Run shows that the file survives byte for byte, the second that OK
    // takes the file over.
    void aNegativeFormVersionKeepsTheStoredValuesUnlessOkIsPressed()
    {
        const QByteArray stored("[Options]\r\nFormVersion=-1\r\nleCall_Text=R9A\r\n"
                                "leLocator_Text=KO85AB\r\n");
        writeAll(path(), stored);
        {
            Run run(path());
            // The file says R9A, yet nothing is restored from it.
            QCOMPARE(run.options->stationCall(), QString());
            run.options->show();
            QVERIFY(QTest::qWaitForWindowExposed(run.options.get()));
            QTest::keyClicks(run.options->leName()->lineEdit(), QStringLiteral("ivan"));
            QTest::mouseClick(run.options->btnCancel(), Qt::LeftButton);
        } // the program ends
        // Read after the Run has ended, so it covers the write on Cancel and the one on
        // destruction together.
        QCOMPARE(TestFiles::readBytes(path()), stored);
        {
            Run run(path());
            run.options->show();
            QVERIFY(QTest::qWaitForWindowExposed(run.options.get()));
            QTest::keyClicks(run.options->leCall()->lineEdit(), QStringLiteral("r1a"));
            QTest::mouseClick(run.options->btnOk(), Qt::LeftButton);
        }
        const QByteArray file = TestFiles::readBytes(path());
        // OK replaces -1 with 0, which turns restoring back on for the runs that follow.
        QVERIFY(file.startsWith("[Options]\r\nFormVersion=0\r\n"));
        // The stored KO85AB is lost here as expected: the dialog showed an empty locator, and OK
        // stores what the dialog shows.
        QVERIFY(file.contains("leCall_Text=R1A\r\nleLocator_Text=\r\n"));
        Run next(path());
        QCOMPARE(next.options->stationCall(), QStringLiteral("R1A"));
    }

    void closeBoxSavesToo()
    {
        Run run(path());
        TOptions& dialog = *run.options;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.leCity()->lineEdit(), QStringLiteral("omsk"));
        // Closing the window without a button counts as keeping the entries, unlike Cancel and
        // Escape. The file is checked before the Run ends, so close() itself must save.
        dialog.close();
        QVERIFY(!dialog.isVisible());
        QVERIFY(TestFiles::readBytes(path()).contains("leCity_Text=OMSK\r\n"));
    }

    void firstShowRestoresWhenNeverRestored()
    {
        writeAll(path(), "[Options]\r\nleCall_Text=R9A\r\n");
        // Run isn't used because its constructor already restores. Here the constructor of
        // TOptions must leave the fields empty and the first show() must fill them.
        IniFile ini(path());
        TOptions dialog(ini);
        QVERIFY(dialog.stationCall().isEmpty());
        dialog.show();
        QCOMPARE(dialog.stationCall(), QStringLiteral("R9A"));
        QVERIFY(dialog.FormStorage().isRestored());
        dialog.reject();
    }

    void hiddenDialogWritesTheFirstStartFile()
    {
        {
            // Never shown, only created, restored and destroyed; the destruction writes the whole
            // file compared below.
            Run run(path());
        }
        const QByteArray file = TestFiles::readBytes(path());
        const QScreen* screen = QGuiApplication::primaryScreen();
        // On a 1920 by 1080 screen this is "(1920x1080)", so the placement is stored under
        // NormPos(1920x1080) as well as under plain NormPos.
        const QString suffix
            = QStringLiteral("(%1x%2)").arg(screen->size().width()).arg(screen->size().height());
        // The "=" straight after NormPos skips the key with the screen size. Minus signs are
        // allowed because a screen may lie left of or above the origin.
        const QRegularExpression norm(
            QStringLiteral("\r\nNormPos=([-0-9]+),([-0-9]+),([-0-9]+),([-0-9]+)\r\n"));
        const auto match = norm.match(QString::fromLatin1(file));
        QVERIFY(match.hasMatch());
        const QString rect = match.captured(1) + u',' + match.captured(2) + u',' + match.captured(3)
            + u',' + match.captured(4);
        // The numbers are left, top, right and bottom, with right and bottom just past the edge: a
        // left of 677 goes with a right of 1243, since 677 + 566 = 1243.
        QCOMPARE(match.captured(3).toInt() - match.captured(1).toInt(), 566);
        QCOMPARE(match.captured(4).toInt() - match.captured(2).toInt(), 438);
        // The order of the lines is part of the format and matches neither the creation order nor
        // the tab order: cbSkipFilledField comes between leAddress and leEquipment. %1 is filled
        // first, then %2 and %3 in a single arg() call, each of them in two places.
        const QString expected = QStringLiteral("[Options]\r\n"
                                                "FormVersion=0\r\n"
                                                "ShowCmd=1\r\n"
                                                "Flags=0\r\n"
                                                "PixelsPerInch=%1\r\n"
                                                "MinMaxPos%2=-1,-1,-1,-1\r\n"
                                                "MinMaxPos=-1,-1,-1,-1\r\n"
                                                "NormPos%2=%3\r\n"
                                                "NormPos=%3\r\n"
                                                "leCall_Text=\r\n"
                                                "leLocator_Text=\r\n"
                                                "leAddress_Text=\r\n"
                                                "cbSkipFilledField_Checked=FALSE\r\n"
                                                "leEquipment_Text=\r\n"
                                                "leEmail_Text=\r\n"
                                                "leCity_Text=\r\n"
                                                "leCountry_Text=\r\n"
                                                "leName_Text=\r\n"
                                                "leZipCode_Text=\r\n"
                                                "cbAutoIncrementNumber_Checked=FALSE\r\n"
                                                "cbCopyNumberAdd_Checked=FALSE\r\n"
                                                "cbSWLMode_Checked=FALSE\r\n"
                                                "cbTimesLater_Checked=FALSE\r\n"
                                                "cbSerialPerBand_Checked=FALSE\r\n"
                                                "\r\n"
                                                "[Options\\MainWindow_Lines]\r\n"
                                                "Item0=MainWindow\r\n"
                                                "Count=1\r\n"
                                                "\r\n")
                                     .arg(qRound(screen->logicalDotsPerInch()))
                                     .arg(suffix, rect);
        QCOMPARE(QString::fromLatin1(file), expected);

        // The stored place of the never-shown dialog is where it opens by itself.
        QFile::remove(path());
        IniFile ini(path());
        TOptions fresh(ini);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // geometry() leaves out the window frame while pos() includes it, so it is the inner area
        // that must start at the stored left and top.
        QCOMPARE(fresh.geometry().topLeft(),
            QPoint(match.captured(1).toInt(), match.captured(2).toInt()));
        fresh.reject();
    }

    void movedDialogReopensAtTheSamePlaceUnlessThePixelsPerInchDiffer()
    {
        QPoint centred;
        {
            Run run(path());
            run.options->show();
            QVERIFY(QTest::qWaitForWindowExposed(run.options.get()));
            centred = run.options->pos();
            // An uneven offset keeps the moved place apart from the opening place in both
            // directions, so the two can't be mistaken for each other below.
            run.options->move(centred + QPoint(37, 21));
            QTest::mouseClick(run.options->btnOk(), Qt::LeftButton);
            // Showing the dialog again within the same run must not centre it anew.
            run.options->show();
            QCOMPARE(run.options->pos(), centred + QPoint(37, 21));
            run.options->reject();
        }
        {
            Run next(path());
            next.options->show();
            QVERIFY(QTest::qWaitForWindowExposed(next.options.get()));
            QCOMPARE(next.options->pos(), centred + QPoint(37, 21));
            next.options->reject();
        }
        QByteArray file = TestFiles::readBytes(path());
        // Takes the whole "PixelsPerInch=..." text from the file, whatever the screen's value is,
        // and puts 1000 in its place, leaving the stored position as it was.
        file.replace(QRegularExpression("PixelsPerInch=\\d+")
                         .match(QString::fromLatin1(file))
                         .captured(0)
                         .toLatin1(),
            "PixelsPerInch=1000");
        writeAll(path(), file);
        Run other(path());
        other.options->show();
        QVERIFY(QTest::qWaitForWindowExposed(other.options.get()));
        // With another resolution the stored place is passed over, and the dialog opens where it
        // would have without one.
        QCOMPARE(other.options->pos(), centred);
        other.options->reject();
    }

    void storedMinimizedStateOpensTheDialogNormal()
    {
        // The file holds nothing but the minimized state; a dialog restored that way would open
        // out of sight.
        writeAll(path(), "[Options]\r\nShowCmd=2\r\n");
        Run run(path());
        run.options->show();
        QVERIFY(!run.options->isMinimized());
        run.options->reject();
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include has to follow the
// class because its Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TOptionsTest)
#include "TOptionsTest.moc"
