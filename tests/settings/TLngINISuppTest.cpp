/*
 * Runs the translator TLngINISupp over a main window, a confirmation dialog and the options
 * dialog, with language files placed in temporary folders. A test builds Forms, puts a language
 * file in the program folder, calls open() and compares both the texts on the widgets and the
 * bytes of the file. Both matter because opening works in two directions: values found in the file
 * go to the components, and keys the file lacks are added with the texts on screen. Section order,
 * key order and line ends are therefore part of what is expected.
 */
#include "TLngINISupp.h"

#include "DataGrid.h"
#include "FileDialogTitle.h"
#include "IniFile.h"
#include "LabelledEdit.h"
#include "LngComponents.h"
#include "PageControl.h"
#include "ScriptedPrompts.h"
#include "TOptions.h"
#include "TempFolder.h"
#include "TranslatableGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

// A grid that takes its titles from the language file but never hands them to it.
class ReadingGrid : public QWidget, public TranslatableGrid
{
public:
    // Titles start out equal to the field names, so a title that was never set is told apart from
    // one set to "ERROR".
    ReadingGrid(const QStringList& fields, QWidget* parent)
        : QWidget(parent)
        , m_fields(fields)
        , m_titles(fields)
    {
        setObjectName(QStringLiteral("dbgLog"));
    }
    // Keeps this grid's fields out of the written file. LOG_MYCALL, which no other grid has,
    // therefore stays without a key, and tests see its title become "ERROR".
    bool writesTitles() const override { return false; }
    int titleCount() const override { return static_cast<int>(m_fields.size()); }
    QString titleFieldName(int column) const override { return m_fields[column]; }
    QString titleText(int column) const override { return m_titles[column]; }
    void setTitleText(int column, const QString& title) override { m_titles[column] = title; }

private:
    QStringList m_fields;
    QStringList m_titles;
};

// The text equals the object name, which is why a file created from the screen reads name=name.
QAction* newAction(const QString& name, QObject* parent)
{
    auto* action = new QAction(name, parent);
    action->setObjectName(name);
    return action;
}

QLabel* newLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* newButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(name, parent);
    button->setObjectName(name);
    return button;
}

// QStringEncoder writes no byte order mark by default, so FF FE, the mark of little-endian UTF-16,
// is put in front by hand.
QByteArray utf16(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
}

// The expected keys of the real options dialog, in the order they are written. Tests compare
// bytes, so a component added to, renamed in or moved within that dialog has to be followed here.
const QByteArray kOptionsSection = "[Options]\r\n"
                                   "btnOk=btnOk\r\n"
                                   "tsMyStation=tsMyStation\r\n"
                                   "leCall=leCall\r\n"
                                   "leLocator=leLocator\r\n"
                                   "leAddress=leAddress\r\n"
                                   "leEquipment=leEquipment\r\n"
                                   "leEmail=leEmail\r\n"
                                   "leName=leName\r\n"
                                   "leZipCode=leZipCode\r\n"
                                   "leCountry=leCountry\r\n"
                                   "leCity=leCity\r\n"
                                   "tsAddition=tsAddition\r\n"
                                   "cbSkipFilledField=cbSkipFilledField\r\n"
                                   "cbAutoIncrementNumber=cbAutoIncrementNumber\r\n"
                                   "cbCopyNumberAdd=cbCopyNumberAdd\r\n"
                                   "cbSWLMode=cbSWLMode\r\n"
                                   "cbTimesLater=cbTimesLater\r\n"
                                   "cbSerialPerBand=cbSerialPerBand\r\n"
                                   "\r\n";

// What opening a missing file must produce from Forms. Left out are the labels with an empty text,
// lMsg with its kNotTranslated mark, and LOG_MYCALL; LOG_DATE and LOG_CALL get in through the
// hidden grid. It is built from kOptionsSection at start-up and so has to be defined after it.
const QByteArray kCreatedFile = "[MainWindow]\r\n"
                                "aNewFile=aNewFile\r\n"
                                "aExit=aExit\r\n"
                                "miFile=miFile\r\n"
                                "msgExit=msgExit\r\n"
                                "LOG_DATE=LOG_DATE\r\n"
                                "LOG_CALL=LOG_CALL\r\n"
                                "\r\n"
                                "[MsgDlgConfirm]\r\n"
                                "btnOk=btnOk\r\n"
                                "btnCancel=btnCancel\r\n"
                                "\r\n"
    + kOptionsSection;

// The three forms of a run, as the program makes them: a main window, a confirmation dialog and
// the real options dialog, with the translator on the main window. The program folder and the
// user's folder are folders of their own.
struct Forms
{
    // Must stay ahead of settings: members are initialised in the order of declaration, and
    // settings takes its path from this folder.
    TempFolder program;
    TempFolder user;
    ScriptedPrompts prompts;
    IniFile settings;
    QMainWindow host;
    QDialog confirm;
    // Declared after settings and host, which it is constructed from, so it is destroyed before
    // them.
    std::unique_ptr<TOptions> options;
    TLngINISupp* lis = nullptr;
    ReadingGrid* logGrid = nullptr;
    DataGrid* hiddenGrid = nullptr;
    QStatusBar* statusBar = nullptr;
    QMenu* fileMenu = nullptr;

    // With sameFolder the program folder is also the place for changed files, so a language file
    // is completed where it lies. Otherwise changes go to the user's folder, or to userSubfolder
    // in it; that argument has no effect when sameFolder is true.
    explicit Forms(bool sameFolder = true, const QString& userSubfolder = QString())
        : settings(program.path("Scriblog.ini"))
    {
        host.setObjectName(QStringLiteral("MainWindow"));
        host.setWindowTitle(QStringLiteral("Scriblog  - 1.2.3.4"));
        newAction(QStringLiteral("aNewFile"), &host);
        newAction(QStringLiteral("aExit"), &host);
        host.menuBar()->setObjectName(QStringLiteral("mmMain"));
        fileMenu = host.menuBar()->addMenu(QStringLiteral("miFile"));
        fileMenu->setObjectName(QStringLiteral("miFile"));
        newLabel(QStringLiteral("msgExit"), QStringLiteral("msgExit"), &host)->hide();
        // Has no text, and the created file holds no key for it.
        newLabel(QStringLiteral("lbAllGridSelectAll"), QString(), &host)->hide();
        logGrid = new ReadingGrid({ "LOG_CALL", "LOG_MYCALL" }, &host);
        // The source of the LOG_ keys in the created file, since logGrid writes none. Being hidden
        // does not keep it out.
        hiddenGrid = new DataGrid(QStringLiteral("dbgLog1"), { "LOG_DATE", "LOG_CALL" }, &host);
        hiddenGrid->hide();
        statusBar = host.statusBar();
        statusBar->setObjectName(QStringLiteral("StatusBar1"));
        new FileDialogTitle(QStringLiteral("OpenDialog"), &host);

        confirm.setObjectName(QStringLiteral("MsgDlgConfirm"));
        confirm.setWindowTitle(QStringLiteral("Confirm"));
        newLabel(QStringLiteral("Image1"), QString(), &confirm);
        // The property keeps the label out of the language file; its text is not a caption to
        // translate.
        newLabel(QStringLiteral("lMsg"), QStringLiteral("lMsg"), &confirm)
            ->setProperty(LngComponents::kNotTranslated, true);
        newButton(QStringLiteral("btnOk"), &confirm);
        newButton(QStringLiteral("btnCancel"), &confirm);

        options = std::make_unique<TOptions>(settings, &host);

        const QString config = sameFolder ? program.path() : user.path(userSubfolder);
        lis = new TLngINISupp(&host, prompts, { program.path(), config });
        // The sections of a created file follow the order in which the forms are added here.
        lis->addForm(&host);
        lis->addForm(&confirm);
        lis->addForm(options.get());
    }

    // The name is always given in the program folder, even when Forms was made with a separate
    // user's folder; choosing between the two copies is left to the translator. A failed QVERIFY
    // returns from this helper only, not from the calling test.
    void open(const QString& name = QStringLiteral("Scriblog.lng"))
    {
        lis->SetFileName(program.path(name));
        QVERIFY(lis->Open());
    }

    // A field that is not in the grid gives a text of its own, which cannot be mistaken for the
    // translator's "ERROR".
    QString title(const QString& field) const
    {
        for (int column = 0; column < logGrid->titleCount(); ++column) {
            if (logGrid->titleFieldName(column) == field)
                return logGrid->titleText(column);
        }
        return QStringLiteral("no such column");
    }

    // The name has to belong to a button on that form, as the lookup result is used directly.
    QString button(QWidget* form, const char* name) const
    {
        return form->findChild<QPushButton*>(QString::fromLatin1(name))->text();
    }
};

} // namespace

// Each test slot builds its own Forms, so no folder or widget is shared between tests. A slot
// ending in _data supplies the rows for the slot of the same name, which then runs once per row. A
// failing QCOMPARE or QVERIFY leaves the slot it stands in.
class TLngINISuppTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMissingFileIsCreatedFromTheTextsOnScreen()
    {
        Forms forms;
        forms.open();
        QCOMPARE(forms.prompts.texts(), QStringList { TLngINISupp::kFileNotFound });
        QCOMPARE(forms.program.take("Scriblog.lng"), kCreatedFile);
        // No Caption keys: the dialogs' titles are emptied, the main window keeps its own.
        QCOMPARE(forms.confirm.windowTitle(), QString());
        QCOMPARE(forms.options->windowTitle(), QString());
        QCOMPARE(forms.host.windowTitle(), QStringLiteral("Scriblog  - 1.2.3.4"));
        // The key for this title came from the hidden grid, while LOG_MYCALL below has no key at
        // all. The created file has no Language section either, so the charset also reads "ERROR".
        QCOMPARE(forms.title("LOG_CALL"), QStringLiteral("LOG_CALL"));
        QCOMPARE(forms.title("LOG_MYCALL"), QStringLiteral("ERROR"));
        QCOMPARE(forms.lis->Charset(), QStringLiteral("ERROR"));

        // Opened again, the file is complete: no warning, nothing written.
        forms.prompts.clear();
        forms.open();
        QVERIFY(forms.prompts.texts().isEmpty());
        QCOMPARE(forms.program.take("Scriblog.lng"), kCreatedFile);
    }

    void aDeletedKeyIsAddedAgainAtTheEndOfItsSection()
    {
        Forms forms;
        QByteArray withoutOk = kCreatedFile;
        // The section header is part of the pattern because the confirmation dialog has a btnOk
        // line too. This must run before Caption is inserted, which would separate the header from
        // btnOk.
        withoutOk.replace("[Options]\r\nbtnOk=btnOk\r\n", "[Options]\r\n");
        withoutOk.replace("[Options]\r\n", "[Options]\r\nCaption=Settings\r\n");
        withoutOk.replace("leCall=leCall", "leCall=Call");
        forms.program.put("Scriblog.lng", withoutOk);
        forms.open();
        QVERIFY(forms.prompts.texts().isEmpty());
        QByteArray expected = withoutOk;
        // The missing key goes behind the section's last key and ahead of the blank line that
        // closes it, not back to its old place. The changed leCall and Caption lines stay as they
        // are.
        expected.replace("cbSerialPerBand=cbSerialPerBand\r\n",
            "cbSerialPerBand=cbSerialPerBand\r\nbtnOk=btnOk\r\n");
        QCOMPARE(forms.program.take("Scriblog.lng"), expected);
        QCOMPARE(forms.button(forms.options.get(), "btnOk"), QStringLiteral("btnOk"));
        QCOMPARE(forms.options->leCall()->labelText(), QStringLiteral("Call"));
        QCOMPARE(forms.options->windowTitle(), QStringLiteral("Settings"));
    }

    void aSectionInOtherLetterCaseCountsAsPresentButIsNotApplied()
    {
        Forms forms;
        QByteArray file = kCreatedFile;
        QByteArray lower = "[options]\r\nCaption=Station settings\r\n";
        // Splitting at the line feed leaves the carriage return on each line, but only the part
        // before the equals sign is used: "btnOk=btnOk" becomes "btnOk=Translated". The header and
        // the blank line have no equals sign and are skipped.
        for (const QByteArray& line : kOptionsSection.split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                lower += line.left(eq) + "=Translated\r\n";
        }
        file.replace(kOptionsSection, lower + "\r\n");
        forms.program.put("Scriblog.lng", file);
        forms.open();
        // Nothing is added, because the lookup for missing keys finds them under [options] as
        // well. The Caption is found the same way, but the components keep their own texts.
        QCOMPARE(forms.program.take("Scriblog.lng"), file);
        QCOMPARE(forms.options->windowTitle(), QStringLiteral("Station settings"));
        QCOMPARE(forms.button(forms.options.get(), "btnOk"), QStringLiteral("btnOk"));
        QCOMPARE(forms.options->leCall()->labelText(), QStringLiteral("leCall"));
        QCOMPARE(forms.options->cbSWLMode()->text(), QStringLiteral("cbSWLMode"));
        QCOMPARE(forms.options->pcOptions()->tabBar()->tabText(0), QStringLiteral("tsMyStation"));
    }

    void keysMatchComponentsOnlyInTheirExactLetterCase()
    {
        Forms forms;
        QByteArray file = kCreatedFile;
        // The label msgExit gets nothing from this key, yet the key is not added a second time in
        // its own spelling.
        file.replace("msgExit=msgExit", "MSGEXIT=Quit Scriblog?");
        file.replace("[MsgDlgConfirm]\r\nbtnOk=btnOk", "[MsgDlgConfirm]\r\nbtnOk=Yes");
        forms.program.put("Scriblog.lng", file);
        forms.open();
        QCOMPARE(forms.host.findChild<QLabel*>("msgExit")->text(), QStringLiteral("msgExit"));
        QCOMPARE(forms.button(&forms.confirm, "btnOk"), QStringLiteral("Yes"));
        QCOMPARE(forms.program.take("Scriblog.lng"), file); // MSGEXIT counts as present
    }

    void aValueLongerThan2047CharactersIsCut()
    {
        Forms forms;
        QByteArray file = kCreatedFile;
        file.replace("msgExit=msgExit", "msgExit=" + QByteArray(3000, 'q'));
        forms.program.put("Scriblog.lng", file);
        forms.open();
        // Only the text on screen is cut, from 3000 to 2047 characters; the file keeps its long
        // value.
        QCOMPARE(forms.host.findChild<QLabel*>("msgExit")->text(), QString(2047, u'q'));
        QCOMPARE(forms.program.take("Scriblog.lng"), file);
    }

    void aUtf16FileIsAppliedAndCompletedInUtf16()
    {
        Forms forms;
        const QString russian = QString::fromUtf8("[Language]\r\nLanguage=Русский\r\n"
                                                  "Charset=windows-1251\r\n"
                                                  "[MainWindow]\r\naExit=Выход\r\n"
                                                  "LOG_CALL=Позывной\r\n"
                                                  "[MsgDlgConfirm]\r\nCaption=Подтверждение\r\n");
        forms.program.put("Scriblog.lng", utf16(russian));
        forms.open();
        QCOMPARE(forms.host.findChild<QAction*>("aExit")->text(), QString::fromUtf8("Выход"));
        QCOMPARE(forms.title("LOG_CALL"), QString::fromUtf8("Позывной"));
        QCOMPARE(forms.title("LOG_MYCALL"), QStringLiteral("ERROR"));
        QCOMPARE(forms.confirm.windowTitle(), QString::fromUtf8("Подтверждение"));
        // The value is handed on as written in the file, although the file itself is UTF-16.
        QCOMPARE(forms.lis->Charset(), QStringLiteral("windows-1251"));
        // Keys that were there keep their place, and the missing ones follow at the end of their
        // section in the order of a created file. The input has no blank lines between sections
        // and gets none; the absent Options section is appended whole, with its closing blank
        // line.
        const QString completed = QString::fromUtf8("[Language]\r\nLanguage=Русский\r\n"
                                                    "Charset=windows-1251\r\n"
                                                    "[MainWindow]\r\naExit=Выход\r\n"
                                                    "LOG_CALL=Позывной\r\n"
                                                    "aNewFile=aNewFile\r\nmiFile=miFile\r\n"
                                                    "msgExit=msgExit\r\nLOG_DATE=LOG_DATE\r\n"
                                                    "[MsgDlgConfirm]\r\nCaption=Подтверждение\r\n"
                                                    "btnOk=btnOk\r\nbtnCancel=btnCancel\r\n")
            + QString::fromLatin1(kOptionsSection);
        QCOMPARE(forms.program.take("Scriblog.lng"), utf16(completed));
    }

    void markupInAValueIsShownAsPlainText()
    {
        Forms forms;
        QByteArray file = kCreatedFile;
        file.replace("msgExit=msgExit", "msgExit=<b>Leave</b> <img src=x>");
        file.replace("aExit=aExit", "aExit=E&xit <i>now</i>");
        file.replace("leCall=leCall", "leCall=<u>Call</u>");
        forms.program.put("Scriblog.lng", file);
        forms.open();
        auto* label = forms.host.findChild<QLabel*>("msgExit");
        QCOMPARE(label->text(), QStringLiteral("<b>Leave</b> <img src=x>"));
        // By default a QLabel guesses the format and would render the tags, so the format itself
        // is checked as well as the text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(forms.options->leCall()->label()->textFormat(), Qt::PlainText);
        QCOMPARE(forms.options->leCall()->labelText(), QStringLiteral("<u>Call</u>"));
        QAction* exit = forms.host.findChild<QAction*>("aExit");
        QCOMPARE(exit->text(), QStringLiteral("E&xit <i>now</i>"));
        // The hint would be taken as markup: it is escaped, and reads as the caption does.
        QVERIFY(exit->toolTip().contains(QStringLiteral("&lt;i&gt;now&lt;/i&gt;")));
        QVERIFY(!exit->toolTip().contains(QStringLiteral("<i>")));
        // A single ampersand marks the shortcut letter and is dropped, while a doubled one stands
        // for a real ampersand: "&Save && close" reads "Save & close".
        QCOMPARE(
            LngComponents::hint(QStringLiteral("&Save && close")), QStringLiteral("Save & close"));
    }

    void statusBarKeysSetTheirPanels_data()
    {
        // The panel column holds the index expected to change; -1 means that every panel keeps its
        // text.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("panel");
        QTest::newRow("panel 12") << "StatusBar1.Panels[12]" << 12;
        QTest::newRow("panel 0") << "StatusBar1.Panels[0]" << 0;
        QTest::newRow("other bar") << "StatusBar2.Panels[3]" << -1;
        QTest::newRow("other case") << "statusbar1.Panels[3]" << -1;
        QTest::newRow("not a number") << "StatusBar1.Panels[x]" << -1;
        // The test makes 13 panels, numbered 0 to 12, so index 40 is well formed but out of range.
        QTest::newRow("no such panel") << "StatusBar1.Panels[40]" << -1;
    }

    void statusBarKeysSetTheirPanels()
    {
        QFETCH(QString, key);
        QFETCH(int, panel);
        Forms forms;
        QList<QLabel*> panels;
        for (int i = 0; i < 13; ++i) {
            panels << new QLabel(QStringLiteral("p%1").arg(i));
            forms.statusBar->addWidget(panels.back());
        }
        forms.program.put("Scriblog.lng", "[MainWindow]\r\n" + key.toLatin1() + "=Ready\r\n");
        forms.open();
        // No i equals -1, so in the rows that must not match, each panel is expected to show its
        // own "p" text.
        for (int i = 0; i < panels.size(); ++i)
            QCOMPARE(panels[i]->text(),
                i == panel ? QStringLiteral("Ready") : QStringLiteral("p%1").arg(i));
        // Every panel has a key of its own in the file now.
        const IniFile file(
            forms.program.path("Scriblog.lng"), QString(), IniFile::Dialect::Language);
        // No row names panel 7, so its key can only have been added by open(), with the text on
        // screen.
        QCOMPARE(file.readString("MainWindow", "StatusBar1.Panels[7]"), QStringLiteral("p7"));
    }

    // These rows check the parsing alone, without a status bar; -1 means that the key names no
    // panel of StatusBar1.
    void aPanelKeyNamesItsBarAndIndex_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::newRow("panel 12") << "StatusBar1.Panels[12]" << 12;
        // Without any brackets the bare bar name counts as panel 0.
        QTest::newRow("no index") << "StatusBar1" << 0;
        QTest::newRow("no dot") << "StatusBar1[4]" << -1;
        // The last opening bracket is the one that counts, so this gives 2 and not 1. The closing
        // bracket may even be missing, as the next row shows.
        QTest::newRow("last bracket") << "StatusBar1.Panels[1][2]" << 2;
        QTest::newRow("no closing bracket") << "StatusBar1.Panels[5" << 5;
        QTest::newRow("negative") << "StatusBar1.Panels[-1]" << -1;
        QTest::newRow("empty index") << "StatusBar1.Panels[]" << -1;
        // The bar's name has to match as a whole: StatusBar10 begins with StatusBar1 but is
        // another bar.
        QTest::newRow("other bar") << "StatusBar10.Panels[1]" << -1;
    }

    void aPanelKeyNamesItsBarAndIndex()
    {
        QFETCH(QString, key);
        QFETCH(int, index);
        QCOMPARE(LngComponents::panelIndex(key, QStringLiteral("StatusBar1")), index);
    }

    void saveWritesEveryTextOverTheFileAndTheMainWindowsTitle()
    {
        Forms forms;
        QByteArray file = kCreatedFile;
        file.replace("aExit=aExit", "aExit=Quit");
        forms.program.put("Scriblog.lng", file);
        forms.open();
        // Changed on screen only. Open would keep the "Quit" of the file, whereas Save writes the
        // screen text over it.
        forms.host.findChild<QAction*>("aExit")->setText(QStringLiteral("Leave"));
        QVERIFY(forms.lis->Save());
        QByteArray expected = file;
        expected.replace("aExit=Quit", "aExit=Leave");
        // The main window's title is the only Caption added. The dialogs' titles were emptied by
        // open(), as the file had no Caption for them, and no key is expected there.
        expected.replace(
            "LOG_CALL=LOG_CALL\r\n", "LOG_CALL=LOG_CALL\r\nCaption=Scriblog  - 1.2.3.4\r\n");
        QCOMPARE(forms.program.take("Scriblog.lng"), expected);
    }

    void withoutAFileNameNothingIsReadOrWritten()
    {
        Forms forms;
        forms.lis->SetFileName(forms.program.path("Scriblog.lng"));
        // Close forgets the name set just before, so Open and Save each fail and each show the
        // same message.
        forms.lis->Close();
        QVERIFY(!forms.lis->Open());
        QVERIFY(!forms.lis->Save());
        QCOMPARE(forms.prompts.texts(),
            QStringList({ TLngINISupp::kFileNotPreset, TLngINISupp::kFileNotPreset }));
        QVERIFY(forms.program.entries().isEmpty());
        // Open gave up before touching the forms; otherwise this title would have been emptied for
        // want of a Caption.
        QCOMPARE(forms.confirm.windowTitle(), QStringLiteral("Confirm"));
    }

    void aProgramFolderThatCannotBeWrittenSendsTheFileToTheUsersFolder()
    {
        // The temporary program folder is writable in fact; the separate user's folder given here
        // is what sends the changes there.
        Forms forms(false);
        QByteArray shipped = kCreatedFile;
        shipped.replace("aExit=aExit\r\n", "aExit=Exit\r\n");
        // Leaves one key to be completed, which makes a write necessary.
        shipped.replace("leCall=leCall\r\n", "");
        forms.program.put("Scriblog.lng", shipped);
        forms.open();
        QVERIFY(forms.prompts.texts().isEmpty());
        QCOMPARE(forms.host.findChild<QAction*>("aExit")->text(), QStringLiteral("Exit"));
        QCOMPARE(forms.program.take("Scriblog.lng"), shipped);
        QByteArray completed = shipped;
        completed.replace("cbSerialPerBand=cbSerialPerBand\r\n",
            "cbSerialPerBand=cbSerialPerBand\r\nleCall=leCall\r\n");
        QCOMPARE(forms.user.take("Scriblog.lng"), completed);

        // The next run reads the user's copy.
        forms.host.findChild<QAction*>("aExit")->setText(QStringLiteral("aExit"));
        // The user's copy now says "Bye" and the shipped file "Exit", so the caption shows which
        // of the two was read. The name passed to open() is still the one in the program folder.
        // The extra QByteArray is there because replace() changes its object.
        forms.user.put("Scriblog.lng", QByteArray(completed).replace("aExit=Exit", "aExit=Bye"));
        forms.open();
        QCOMPARE(forms.host.findChild<QAction*>("aExit")->text(), QStringLiteral("Bye"));
    }

    void aFileThatCannotBeWrittenIsReportedAndTheTextsStillApplied()
    {
        // The user's folder cannot be made: a plain file stands where it should be.
        Forms forms(false, QStringLiteral("plainfile/Scriblog"));
        forms.user.put("plainfile", "not a folder");
        // The file lacks most keys, so opening it has to try a write, and that write fails.
        forms.program.put("Scriblog.lng", "[MainWindow]\r\naExit=Exit\r\n");
        forms.open();
        // Exactly one prompt, and it is the error: the failed write is reported once, without a
        // second message.
        QVERIFY(forms.prompts.texts().size() == 1 && forms.prompts.errors().size() == 1);
        QVERIFY2(forms.prompts.errors()[0].startsWith(QStringLiteral("Scriblog.lng: ")),
            qPrintable(forms.prompts.errors()[0]));
        QCOMPARE(forms.host.findChild<QAction*>("aExit")->text(), QStringLiteral("Exit"));
        QCOMPARE(forms.program.take("Scriblog.lng"), QByteArray("[MainWindow]\r\naExit=Exit\r\n"));
        QCOMPARE(forms.user.take("plainfile"), QByteArray("not a folder"));
    }

    void aDialogMadeLaterIsTranslatedAndItsKeysAdded()
    {
        Forms forms;
        // The section is there before its dialog exists. The first open() has no form for it and
        // must leave it alone.
        QByteArray file = kCreatedFile + "[ExportEDI]\r\nCaption=EDI export\r\nbtnOk=Write\r\n";
        forms.program.put("Scriblog.lng", file);
        forms.open();
        {
            // The dialog is a child of the main window, so a search through the window's children
            // can reach its buttons too; they still belong to the dialog's own section.
            QDialog exportDialog(&forms.host);
            exportDialog.setObjectName(QStringLiteral("ExportEDI"));
            newButton(QStringLiteral("btnOk"), &exportDialog);
            newButton(QStringLiteral("btnCancel"), &exportDialog);
            auto* edit = new LabelledEdit(QStringLiteral("leContestName"), &exportDialog);
            forms.lis->addForm(&exportDialog);
            // A form added later gets its texts only when Open runs again.
            QVERIFY(forms.lis->Open());
            QCOMPARE(exportDialog.windowTitle(), QStringLiteral("EDI export"));
            QCOMPARE(forms.button(&exportDialog, "btnOk"), QStringLiteral("Write"));
            QCOMPARE(edit->labelText(), QStringLiteral("leContestName"));
        }
        // The dialog's keys went into its own section, none into the main window's.
        QCOMPARE(forms.program.take("Scriblog.lng"),
            file + "btnCancel=btnCancel\r\nleContestName=leContestName\r\n");
        QCOMPARE(forms.lis->forms().size(), 3); // the freed dialog dropped out
        QVERIFY(forms.lis->Open());
    }

    void theLanguageMenuOffersTheFilesAndSwitchesBetweenThem()
    {
        Forms forms;
        // Five files that test the choice of menu items: two ordinary languages, one of them with
        // a byte order mark, a name with an extra dot that is left out, a file without a Language
        // key that is offered as "ERROR", and a file with another extension that is ignored.
        forms.program.put("English.lng",
            "[Language]\r\nLanguage=English\r\n[MainWindow]\r\naExit=Exit\r\naNewFile=New\r\n");
        forms.program.put("Russian.lng",
            "\xEF\xBB\xBF"
                + QString::fromUtf8("[Language]\r\nLanguage=Русский\r\n"
                                    "[MainWindow]\r\naExit=Выход\r\n")
                      .toUtf8());
        forms.program.put("Bad.name.lng", "[Language]\r\nLanguage=Bad\r\n");
        forms.program.put("Nameless.lng", "[MainWindow]\r\naExit=Out\r\n");
        forms.program.put("notes.txt", "[Language]\r\nLanguage=Notes\r\n");
        forms.lis->SetMenu(forms.host.menuBar());
        forms.open(QStringLiteral("English.lng"));

        QMenu* menu = forms.lis->languageMenu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("LngItem"));
        QCOMPARE(menu->title(), QStringLiteral("Language"));
        QCOMPARE(forms.host.menuBar()->actions().last(), menu->menuAction());
        // Keyed by the file's base name, so the comparison does not depend on the order of the
        // menu items.
        QMap<QString, QString> items;
        for (QAction* item : menu->actions())
            items[item->objectName()] = item->text();
        const QMap<QString, QString> expected { { "English", "English" },
            { "Russian", QString::fromUtf8("Русский") }, { "Nameless", "ERROR" } };
        QCOMPARE(items, expected);
        QCOMPARE(menu->findChild<QAction*>("English")->isChecked(), true);
        // The menu is not translated and not written into the file.
        QVERIFY(!forms.program.take("English.lng").contains("Lng"));

        QSignalSpy chosen(forms.lis, &TLngINISupp::languageChosen);
        // Triggering the item does the whole switch within the call: file name, texts and check
        // marks are compared right after it, with no event loop in between.
        menu->findChild<QAction*>("Russian")->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].toString(), QStringLiteral("Russian"));
        QCOMPARE(forms.lis->FileName(), forms.program.path("Russian.lng"));
        QCOMPARE(forms.host.findChild<QAction*>("aExit")->text(), QString::fromUtf8("Выход"));
        QCOMPARE(menu->findChild<QAction*>("Russian")->isChecked(), true);
        QCOMPARE(menu->findChild<QAction*>("English")->isChecked(), false);
        // The keys Russian.lng lacked are filled with the texts of the language shown before.
        const IniFile russian(
            forms.program.path("Russian.lng"), QString(), IniFile::Dialect::Language);
        // English.lng had set this action to "New" and Russian.lng has no such key, so "New" is
        // what was on screen when the file was completed. The byte order mark survives that write.
        QCOMPARE(russian.readString("MainWindow", "aNewFile"), QStringLiteral("New"));
        QCOMPARE(russian.encoding(), IniFile::Encoding::Utf8Bom);
        // Built once: opening again does not add a second menu.
        forms.open(QStringLiteral("English.lng"));
        // A menu made with addMenu(title) is owned by the bar, so the one found is miFile; the
        // language menu is owned elsewhere and only its action sits in the bar. The two actions
        // below are therefore File and Language, and a second language menu would make three.
        QCOMPARE(forms.host.menuBar()->findChildren<QMenu*>().size(), 1);
        QCOMPARE(forms.host.menuBar()->actions().size(), 2);
    }

    void thePopupLanguageMenuNamesItsItemsWithAP()
    {
        Forms forms;
        forms.program.put(
            "English.lng", "[Language]\r\nLanguage=English\r\n[MainWindow]\r\naExit=Exit\r\n");
        // The file name and the language name differ on purpose: the item is named after the file,
        // PGerman, and shows the Language value, Deutsch.
        forms.program.put(
            "German.lng", "[Language]\r\nLanguage=Deutsch\r\n[MainWindow]\r\naExit=Beenden\r\n");
        QMenu popup;
        // Handed over before the first open(), after which the test expects the language menu to
        // be in it.
        forms.lis->SetPopupMenu(&popup);
        forms.open(QStringLiteral("English.lng"));
        QVERIFY(!forms.lis->languageMenu()); // no main menu was given
        QMenu* languages = forms.lis->popupLanguageMenu();
        QVERIFY(languages);
        QCOMPARE(languages->objectName(), QStringLiteral("PLngItem"));
        QCOMPARE(popup.actions().last(), languages->menuAction());
        QAction* german = languages->findChild<QAction*>("PGerman");
        QVERIFY(german);
        QCOMPARE(german->text(), QStringLiteral("Deutsch"));
        german->trigger();
        QCOMPARE(forms.lis->FileName(), forms.program.path("German.lng"));
        QCOMPARE(forms.host.findChild<QAction*>("aExit")->text(), QStringLiteral("Beenden"));
        QVERIFY(german->isChecked());
    }
};

// Supplies main() with the QApplication that the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TLngINISuppTest)
#include "TLngINISuppTest.moc"
