/*
 * Loads each shipped language file into a full set of forms and looks for texts that the file
 * failed to supply. It works on copies in a temporary folder, because opening a file can add
 * missing keys to it, and a copy left unchanged byte for byte shows that none were missing. The
 * forms, message labels and grid titles are then asked for their texts, while the export dialogs,
 * which are not among the forms, are checked through a table of their keys. A second test holds
 * the two files against each other.
 */
#include "AppForms.h"
#include "IniFile.h"
#include "LngComponents.h"
#include "LogGrid.h"
#include "MessageLabels.h"
#include "MsgDlgConfirm.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"
#include "TLngINISupp.h"
#include "TOptions.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The language files that come with the program, as the build puts them beside it: each holds
// every text the program's forms show, so that opening it adds nothing and no placeholder, no
// "ERROR" title and no message label's own name is left on screen.
class ShippedLanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachShippedFileHoldsEveryTextTheProgramShows_data();
    void eachShippedFileHoldsEveryTextTheProgramShows();
    void theShippedFilesHoldTheSameKeys();

private:
    static QByteArray shipped(const QString& name);
};

namespace {

// The dialogs of the exports are made for one export; their keys are in the files already.
const QMap<QString, QStringList>& exportDialogKeys()
{
    // The lists are compared whole with the keys of the file, so their order counts, and a new key
    // in an export dialog has to be added here at its place. Being static, the map is one object
    // for each caller, which lets begin() and end() come from separate calls.
    static const QMap<QString, QStringList> keys {
        { "ExportCBR",
            { "Caption", "lbFile", "leContestName", "lbFormat", "lbDateBegin", "lbDateEnd",
                "lbCategoryAssisted", "lbCBand", "lbCMode", "lbCOperator", "lbCPower", "lbCStation",
                "lbCTime", "lbCTransmiter", "lbCOverlay", "leLocation", "leClaimedScore",
                "leOperators", "leClub", "lbEquipment", "lbLocationSection", "lbLocationDistrict",
                "lbLocationIsland", "lbLocationCounty", "lbMissingInDialog", "lbMissingInOptions",
                "cbOpenFileAfterExport", "lbFormatCBR", "btnOk", "btnCancel" } },
        { "ExportEDI",
            { "Caption", "lbFile", "leContestName", "lbDateBegin", "lbDateEnd", "lbFactor",
                "lbCategory", "lePower", "leAntenna", "leAntennaHeight", "leExchange",
                "leOperators1", "leOperators2", "lbBandFiles", "cbOpenFileAfterExport",
                "lbFormatEDI", "btnOk", "btnCancel" } },
    };
    return keys;
}

} // namespace

QByteArray ShippedLanguageTest::shipped(const QString& name)
{
    // The folder is known only once the application object exists, which QTEST_MAIN sees to. The
    // caller takes an empty result to mean that the file is not there.
    return TestFiles::readBytes(QDir(QCoreApplication::applicationDirPath()).filePath(name));
}

void ShippedLanguageTest::eachShippedFileHoldsEveryTextTheProgramShows_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << QStringLiteral("Scriblog.lng");
    QTest::newRow("Russian") << QStringLiteral("Russian.lng");
}

void ShippedLanguageTest::eachShippedFileHoldsEveryTextTheProgramShows()
{
    QFETCH(QString, name);
    const QByteArray original = shipped(name);
    QVERIFY2(!original.isEmpty(), qPrintable(name + " is not beside the program"));
    // Every line ends as the program ends the lines it writes.
    QCOMPARE(original.count("\r\n"), original.count('\n'));
    // Equal counts would also hold for a file whose last line has no ending at all, so the end is
    // checked by itself.
    QVERIFY(original.endsWith("\r\n"));

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(name);
    {
        // The inner block closes the copy, so its bytes are on disk before the translator opens
        // it.
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(original);
    }
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    RecordingDesktop desktop;
    AppForms forms(MainWindowServices { &prompts, &dialogs, &desktop, folder.path() });
    TMainWindow& window = forms.mainWindow();
    TLngINISupp& lis = window.translator();
    // The loop below visits just the forms listed here. Pinning the list makes a form that was
    // added or dropped show up as a failure instead of passing unexamined.
    QCOMPARE(lis.forms(), (QList<QWidget*> { &window, &forms.confirmDialog(), &forms.options() }));
    lis.SetFileName(path);
    QVERIFY(lis.Open());

    // Opening a complete file has nothing to ask or report, so any text shown fails the test and
    // is printed.
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), original); // nothing was missing

    for (QWidget* form : lis.forms()) {
        // The main window is left out because the file has no Caption for it, as checked further
        // down.
        if (form != &window)
            QVERIFY2(!form->windowTitle().isEmpty(), qPrintable(form->objectName()));
        for (QObject* component : LngComponents::components(form, {})) {
            // A text equal to its own key counts as a placeholder, for example a button btnOk that
            // still reads "btnOk".
            for (const auto& [key, text] : LngComponents::writtenTexts(component)) {
                const QString where
                    = form->objectName() + u'.' + key + QStringLiteral(" = ") + text;
                QVERIFY2(text != key, qPrintable(where + " still shows its placeholder"));
            }
        }
    }
    // A message without a translation shows its own name, so being non-empty is not enough.
    for (const QString& message : MessageLabels::messageNames()) {
        const QString text = window.messages().message(message);
        QVERIFY2(!text.isEmpty() && text != message, qPrintable(message));
    }
    QVERIFY(!window.messages().message(QStringLiteral("lbAllGridSelectAll")).isEmpty());
    const LogGrid& grid = window.grid();
    // A column that got no title reads "ERROR" or the name of its field; both are refused.
    for (int column = 0; column < grid.titleCount(); ++column) {
        const QString title = grid.titleText(column);
        QVERIFY2(title != QStringLiteral("ERROR") && title != grid.titleFieldName(column),
            qPrintable(grid.titleFieldName(column)));
    }

    // Read straight from the file, for the entries that no form in this test displays.
    const IniFile file(path, QString(), IniFile::Dialect::Language);
    QVERIFY(!file.readString("Language", "Language").isEmpty());
    QVERIFY(!file.hasKey("MainWindow", "Caption")); // the main window's title is the program's
    for (auto section = exportDialogKeys().begin(); section != exportDialogKeys().end();
         ++section) {
        // The names must match in number and order before the values are looked at; a key that is
        // present but empty fails in the loop that follows.
        QCOMPARE(file.keyNames(section.key()), section.value());
        for (const QString& key : section.value())
            QVERIFY2(!file.readString(section.key(), key).isEmpty(), qPrintable(key));
    }
}

void ShippedLanguageTest::theShippedFilesHoldTheSameKeys()
{
    QTemporaryDir folder;
    QMap<QString, QMap<QString, QStringList>> keys;
    for (const QString& name : { QStringLiteral("Scriblog.lng"), QStringLiteral("Russian.lng") }) {
        const QString path = QDir(folder.path()).filePath(name);
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(shipped(name));
        // Closed by hand, since IniFile reads the same path while copy is still in scope.
        copy.close();
        const IniFile file(path, QString(), IniFile::Dialect::Language);
        for (const QString& section : file.sectionNames())
            keys[name][section] = file.keyNames(section);
    }
    // Sections are sorted by the map, so their order in the files does not matter, but the keys
    // within a section must come in the same order in both. The texts themselves are not compared.
    QCOMPARE(keys["Russian.lng"], keys["Scriblog.lng"]);
    // Two empty files would pass the comparison above, so the sections are named as well. One file
    // is enough after that, and the list is alphabetical because QMap returns its keys sorted.
    QCOMPARE(keys["Scriblog.lng"].keys(),
        (QStringList {
            "ExportCBR", "ExportEDI", "Language", "MainWindow", "MsgDlgConfirm", "Options" }));
}

QTEST_MAIN(ShippedLanguageTest)
#include "ShippedLanguageTest.moc"
