/*
 * Opens the export dialogs with a language file and compares the file with the texts on the
 * widgets. TranslatedDialog joins the parts: it makes a dialog, adds it to a TLngINISupp and opens
 * the file, which sets the texts and may add keys to the file. The tests then read the same file
 * again through IniFile or look at the labels. Because opening can write, each test works on a
 * file in a temporary folder of its own.
 */
#include "DialogTestSupport.h"
#include "IniFile.h"
#include "LngComponents.h"
#include "ScriptedPrompts.h"
#include "TExportCBR.h"
#include "TExportEDI.h"
#include "TLngINISupp.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>

#include <memory>

// The export dialogs take their texts from the language file when they open, and a file that
// lacks them gets their keys, in the order the dialog creates its components.
class ExportDialogLanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theShippedFilesTranslateEveryText_data();
    void theShippedFilesTranslateEveryText();
    void aFileWithoutTheDialogGetsItsKeysInOrder_data();
    void aFileWithoutTheDialogGetsItsKeysInOrder();
    void aTranslatedLabelStaysPlainText();
};

namespace {

// One export dialog of the given form, made and then opened with a language file as the
// export commands do it.
struct TranslatedDialog
{
    // The order of the members matters: they are destroyed from the last to the first, so the
    // dialog and then lis go before the host, the prompts and the services they were made with.
    DialogServices services;
    ScriptedPrompts prompts;
    QWidget host;
    std::unique_ptr<TLngINISupp> lis;
    std::unique_ptr<ExportDialog> dialog;

    bool open(const QString& form, const QString& languageFile)
    {
        const QString folder = QFileInfo(languageFile).absolutePath();
        lis = std::make_unique<TLngINISupp>(
            &host, prompts, TLngINISupp::Folders { folder, folder });
        const ExportDialogContext context
            = services.context(QStringLiteral("https://example.org/"));
        // The form name is also the section name in the language file. Any name but ExportCBR
        // makes the EDI dialog, so a further form needs a branch of its own here.
        if (form == QStringLiteral("ExportCBR"))
            dialog = std::make_unique<TExportCBR>(context, QStringList());
        else
            dialog = std::make_unique<TExportEDI>(context);
        // The dialog is added before the file is opened, because Open() is the last step here and
        // the tests expect the texts to be set when it returns.
        lis->addForm(dialog.get());
        lis->SetFileName(languageFile);
        return lis->Open();
    }
};

} // namespace

void ExportDialogLanguageTest::theShippedFilesTranslateEveryText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("form");
    for (const char* file : { "Scriblog.lng", "Russian.lng" }) {
        for (const char* form : { "ExportCBR", "ExportEDI" })
            QTest::addRow("%s %s", file, form) << file << form;
    }
}

void ExportDialogLanguageTest::theShippedFilesTranslateEveryText()
{
    QFETCH(QString, file);
    QFETCH(QString, form);
    const QByteArray original
        = TestFiles::readBytes(QDir(QCoreApplication::applicationDirPath()).filePath(file));
    QVERIFY2(!original.isEmpty(), qPrintable(file + " is not beside the program"));
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(file);
    {
        // The inner block closes the copy, so its bytes are written out before the dialog opens
        // the file.
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(original);
    }

    TranslatedDialog t;
    QVERIFY(t.open(form, path));
    const std::unique_ptr<ExportDialog>& dialog = t.dialog;

    QVERIFY2(t.prompts.texts().isEmpty(), qPrintable(t.prompts.texts().join(" | ")));
    QCOMPARE(TestFiles::readBytes(path), original); // the file held every text of the dialog
    const IniFile ini(path, QString(), IniFile::Dialect::Language);
    QCOMPARE(dialog->windowTitle(), ini.readString(form, "Caption"));
    QVERIFY(!dialog->windowTitle().isEmpty());
    int translated = 0;
    for (QObject* component : LngComponents::components(dialog.get(), {})) {
        for (const auto& [key, text] : LngComponents::writtenTexts(component)) {
            // An untranslated component shows its own name, which is also its key, so a text equal
            // to the key means that no translation arrived.
            QVERIFY2(text != key, qPrintable(key + " still shows its placeholder"));
            QCOMPARE(text, ini.readString(form, key));
            ++translated;
        }
    }
    // The loop finds what the file lacks. Comparing the counts also finds a key in the file that
    // no component uses.
    QCOMPARE(translated, ini.keyNames(form).size() - 1); // every key but the Caption
}

void ExportDialogLanguageTest::aFileWithoutTheDialogGetsItsKeysInOrder_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("keys");
    // The whole list is compared in order, so a component added, removed or created at another
    // place changes what is expected here. Fields such as feFile, cbFormat and memEquipment get no
    // key.
    QTest::newRow("ExportCBR") << "ExportCBR"
                               << QStringList { "lbFile", "leContestName", "lbFormat",
                                      "lbDateBegin", "lbDateEnd", "lbCategoryAssisted", "lbCBand",
                                      "lbCMode", "lbCOperator", "lbCPower", "lbCStation", "lbCTime",
                                      "lbCTransmiter", "lbCOverlay", "leLocation", "leClaimedScore",
                                      "leOperators", "leClub", "lbEquipment", "lbLocationSection",
                                      "lbLocationDistrict", "lbLocationIsland", "lbLocationCounty",
                                      "lbMissingInDialog", "lbMissingInOptions",
                                      "cbOpenFileAfterExport", "lbFormatCBR", "btnOk",
                                      "btnCancel" };
    QTest::newRow("ExportEDI") << "ExportEDI"
                               << QStringList { "lbFile", "leContestName", "lbDateBegin",
                                      "lbDateEnd", "lbFactor", "lbCategory", "lePower", "leAntenna",
                                      "leAntennaHeight", "leExchange", "leOperators1",
                                      "leOperators2", "lbBandFiles", "cbOpenFileAfterExport",
                                      "lbFormatEDI", "btnOk", "btnCancel" };
}

void ExportDialogLanguageTest::aFileWithoutTheDialogGetsItsKeysInOrder()
{
    QFETCH(QString, form);
    QFETCH(QStringList, keys);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("Scriblog.lng");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file names its language but has no section for the form, so every key found later
        // was written by opening the dialog.
        file.write("[Language]\r\nLanguage=Test\r\n");
    }
    TranslatedDialog t;
    QVERIFY(t.open(form, path));
    const std::unique_ptr<ExportDialog>& dialog = t.dialog;

    const IniFile ini(path, QString(), IniFile::Dialect::Language);
    QCOMPARE(ini.keyNames(form), keys);
    // Each key holds what its component showed before any translation: its own name.
    for (const QString& key : keys)
        QCOMPARE(ini.readString(form, key), key);
    // No Caption is written, so the dialog shows no title.
    QVERIFY(dialog->windowTitle().isEmpty());
}

void ExportDialogLanguageTest::aTranslatedLabelStaysPlainText()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("Scriblog.lng");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Both values look like rich text, which a QLabel left at its default AutoText would
        // render as such. As plain text the tags stay visible characters.
        file.write("[ExportEDI]\r\nlbFormatEDI=<a href=\"file:///etc/passwd\">REG1TEST</a>\r\n"
                   "lbFactor=<b>Factor</b>\r\n");
    }
    TranslatedDialog t;
    QVERIFY(t.open(QStringLiteral("ExportEDI"), path));
    const std::unique_ptr<ExportDialog>& dialog = t.dialog;
    for (const char* name : { "lbFormatEDI", "lbFactor" }) {
        auto* label = dialog->findChild<QLabel*>(name);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->openExternalLinks());
    }
    QCOMPARE(dialog->findChild<QLabel*>("lbFactor")->text(), QStringLiteral("<b>Factor</b>"));
}

// The class with Q_OBJECT is declared in a source file and not in a header, so its moc output has
// to be included below.
QTEST_MAIN(ExportDialogLanguageTest)
#include "ExportDialogLanguageTest.moc"
