#include "FileNameEdit.h"
#include "LabelledEdit.h"
#include "MainWindowFixture.h"
#include "MessageLabels.h"
#include "ModalDialog.h"
#include "ReplaceQuestion.h"
#include "TExportCBR.h"
#include "TExportEDI.h"
#include "TOptions.h"
#include "TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

// A save or an export never replaces a file that exists without asking, through the window
// with the questions and dialogs answered by a script: Yes replaces, No keeps the file byte
// for byte and goes back to the dialog with the name kept. The log's own file is saved
// without a question.
class ReplaceFileTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void saveCommandsOntoAnotherFile_data();
    void saveCommandsOntoAnotherFile();
    void theLogsOwnFileIsSavedWithoutAQuestion();
    void adifOntoAFileThatExists_data();
    void adifOntoAFileThatExists();
    void cabrilloOkOnAFileThatExistsStaysInTheDialogUntilYes();
    void ediBrowseAsksOnceForTheFileItTakes();

private:
    void addPosted(const QString& call);
    void trigger(const char* name) { w->action(QString::fromLatin1(name))->trigger(); }
    QString documents(const QString& name) const { return m_documents->filePath(name); }
    QString question(const QString& path) const
    {
        return ReplaceQuestion::text(w->messages().message("msgReplaceFile"), path);
    }
    void writeFile(const QString& path, const QByteArray& bytes);

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_documents;
};

namespace {

// What a user would not want to lose: not even a log, just bytes that must stay as they are.
const QByteArray kPrecious = "precious bytes\r\nof an earlier file\r\n";

} // namespace

void ReplaceFileTest::initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

void ReplaceFileTest::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_documents = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("Scriblog.lng"),
        m_program->filePath("Scriblog.lng")));
    QVERIFY(QDir(m_program->path()).mkdir("Cabrillo"));
    writeFile(m_program->filePath("Cabrillo/Example.txt"), "FREQ:5\r\nMODE:2\r\n");
    QVERIFY(createWindow(MainWindowServices { .configFolder = m_program->path(),
        .programFolder = m_program->path(),
        .documentsFolder = m_documents->path() }));
    showWindow();
    QVERIFY(settleEmptyLog());
    forms->options().leCall()->setText(QStringLiteral("UA3ABC"));
    forms->options().leLocator()->setText(QStringLiteral("KO85TS"));
    addPosted(QStringLiteral("RA3XYZ"));
    addPosted(QStringLiteral("UR5ABC"));
    prompts.clear();
}

void ReplaceFileTest::cleanup()
{
    destroyWindow();
    m_documents.reset();
    m_program.reset();
}

void ReplaceFileTest::addPosted(const QString& call)
{
    WorkingTable& t = w->table();
    if (!t.isPending())
        QVERIFY(t.append());
    t.setText(Field::Call, call);
    t.setText(Field::GridSquare, QStringLiteral("KO91AB"));
    t.setText(Field::Band, QStringLiteral("432"));
    t.setText(Field::Mode, QStringLiteral("CW"));
    t.setText(Field::Time, QStringLiteral("12:00"));
    t.setText(Field::Date, QStringLiteral("19.05.2012"));
    QVERIFY(t.post());
}

void ReplaceFileTest::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void ReplaceFileTest::saveCommandsOntoAnotherFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed"); // the name typed into the save dialog
    QTest::addColumn<bool>("yes");
    // Save asks for a name only while the log has none; then it is Save As's twin.
    for (const char* command : { "aSaveAs", "aSaveFile" }) {
        const QString c = QString::fromLatin1(command);
        QTest::addRow("%s, Yes", command) << c << "victim.csv" << true;
        QTest::addRow("%s, No", command) << c << "victim.csv" << false;
        // The extension is added after the dialog: the question is about the file written.
        QTest::addRow("%s, typed without extension, No", command) << c << "victim" << false;
    }
}

void ReplaceFileTest::saveCommandsOntoAnotherFile()
{
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    const QString victim = documents("victim.csv");
    writeFile(victim, kPrecious);
    dialogs.choose(documents(typed));
    if (yes) {
        prompts.answerYes();
    } else {
        prompts.answerNo();
        // Back in the dialog the user gives up.
        dialogs.cancel();
    }
    trigger(command.toLatin1().constData());

    QCOMPARE(prompts.questions(), QStringList { question(victim) });
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(" | ")));
    if (yes) {
        QCOMPARE(dialogs.requests().size(), std::size_t(1));
        QVERIFY(TestFiles::readBytes(victim, "<missing>").contains(";UR5ABC;"));
        QCOMPARE(w->document().sCurrentFileName(), victim);
        QVERIFY(!w->document().isModified());
    } else {
        QCOMPARE(TestFiles::readBytes(victim, "<missing>"), kPrecious);
        // The dialog came back at the name the user had typed.
        QCOMPARE(dialogs.requests().size(), std::size_t(2));
        QCOMPARE(dialogs.requests()[1].folder, m_documents->path());
        QCOMPARE(dialogs.requests()[1].fileName, typed);
        QCOMPARE(dialogs.requests()[1].filter, dialogs.requests()[0].filter);
        QVERIFY(w->document().sCurrentFileName().isEmpty());
        QVERIFY(w->document().isModified());
        QCOMPARE(QDir(m_documents->path()).entryList(QDir::Files), QStringList { "victim.csv" });
    }
}

void ReplaceFileTest::theLogsOwnFileIsSavedWithoutAQuestion()
{
    const QString own = documents("own.csv");
    dialogs.choose(own);
    trigger("aSaveAs");
    QVERIFY(prompts.texts().isEmpty());
    addPosted(QStringLiteral("DL1ABC"));
    trigger("aSaveFile"); // no dialog: the log's file
    // Save As onto the same file, named through a "..": still the log's own file.
    dialogs.choose(documents("sub/../own.csv"));
    QVERIFY(QDir(m_documents->path()).mkdir("sub"));
    addPosted(QStringLiteral("OK1XYZ"));
    trigger("aSaveAs");
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    QCOMPARE(dialogs.requests().size(), std::size_t(2));
    const QByteArray bytes = TestFiles::readBytes(own, "<missing>");
    QVERIFY(bytes.contains(";DL1ABC;") && bytes.contains(";OK1XYZ;"));
    QVERIFY(!w->document().isModified());
}

void ReplaceFileTest::adifOntoAFileThatExists_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("yes");
    QTest::newRow("an earlier export, Yes") << "UA3ABC.adi" << true;
    QTest::newRow("an earlier export, No") << "UA3ABC.adi" << false;
    // An export is never the log's own file: writing over the log itself is asked about too.
    QTest::newRow("the log's own file, No") << "log.csv" << false;
}

void ReplaceFileTest::adifOntoAFileThatExists()
{
    QFETCH(QString, target);
    QFETCH(bool, yes);
    if (target == u"log.csv") {
        dialogs.choose(documents(target));
        trigger("aSaveAs");
        QCOMPARE(w->document().sCurrentFileName(), documents(target));
    } else {
        writeFile(documents(target), kPrecious);
    }
    const QByteArray before = TestFiles::readBytes(documents(target), "<missing>");
    if (yes) {
        dialogs.choose(documents(target));
        prompts.answerYes();
    } else {
        // No, then another name that is free.
        dialogs.choose(documents(target));
        prompts.answerNo();
        dialogs.choose(documents("second.adi"));
    }
    trigger("aExportADIF");
    QCOMPARE(prompts.questions(), QStringList { question(documents(target)) });
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(" | ")));
    const QString written = yes ? documents(target) : documents("second.adi");
    QVERIFY(TestFiles::readBytes(written, "<missing>").contains("<CALL:6>UR5ABC"));
    if (!yes) {
        QCOMPARE(TestFiles::readBytes(documents(target), "<missing>"), before);
        QCOMPARE(dialogs.requests().back().fileName, target);
        QCOMPARE(dialogs.requests().back().folder, m_documents->path());
        QCOMPARE(dialogs.requests().back().filter, QStringLiteral("ADIF files|*.adi"));
    }
}

void ReplaceFileTest::cabrilloOkOnAFileThatExistsStaysInTheDialogUntilYes()
{
    // The VHF contest's file under the name the dialog proposes for every contest.
    const QString earlier = documents("UA3ABC.cbr");
    writeFile(earlier, kPrecious);
    bool stayed = false;
    QByteArray whileOpen;
    const bool opened = withModalDialog<TExportCBR>([this] { trigger("aExportCabrillo"); },
        [&](TExportCBR& d) {
            QCOMPARE(d.fileName(), earlier);
            d.leContestName()->setText(QStringLiteral("HF"));
            // OK waits for the power category.
            QTest::keyClick(d.categoryList(QStringLiteral("CATEGORY-POWER")), Qt::Key_L);
            prompts.answerNo();
            QTest::mouseClick(d.btnOk(), Qt::LeftButton);
            stayed = d.isVisible() && QApplication::activeModalWidget() == &d;
            whileOpen = TestFiles::readBytes(earlier, "<missing>");
            QCOMPARE(d.fileName(), earlier);
            QCOMPARE(d.leContestName()->text(), QStringLiteral("HF"));
            prompts.answerYes();
            QTest::mouseClick(d.btnOk(), Qt::LeftButton);
        });
    QVERIFY(opened);
    QVERIFY(stayed);
    QCOMPARE(whileOpen, kPrecious);
    QCOMPARE(prompts.questions(), QStringList({ question(earlier), question(earlier) }));
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(" | ")));
    const QByteArray written = TestFiles::readBytes(earlier, "<missing>");
    QVERIFY(written.startsWith("START-OF-LOG: 3.0\r\n"));
    QVERIFY(written.contains("CONTEST: HF\r\n"));
}

void ReplaceFileTest::ediBrowseAsksOnceForTheFileItTakes()
{
    const QString earlier = documents("fd.edi");
    writeFile(earlier, kPrecious);
    dialogs.choose(earlier);
    prompts.answerNo(); // the browse's first choice: back to the save dialog
    dialogs.choose(earlier);
    prompts.answerYes();
    prompts.answerYes(); // the export's warning about the empty section: write all the same
    const bool opened = withModalDialog<TExportEDI>([this] { trigger("aExportEDI"); },
        [&](TExportEDI& d) {
            QTest::mouseClick(d.feFile()->browseButton(), Qt::LeftButton);
            QCOMPARE(d.fileName(), earlier);
            QCOMPARE(TestFiles::readBytes(earlier, "<missing>"), kPrecious);
            // The name was confirmed at the browse: OK asks nothing more.
            QTest::mouseClick(d.btnOk(), Qt::LeftButton);
        });
    QVERIFY(opened);
    QCOMPARE(prompts.questions().size(), 3);
    QCOMPARE(prompts.questions().mid(0, 2), QStringList({ question(earlier), question(earlier) }));
    QVERIFY2(prompts.questions()[2].startsWith("These values of the file are empty"),
        qPrintable(prompts.questions()[2]));
    QCOMPARE(dialogs.requests().size(), std::size_t(2));
    QCOMPARE(dialogs.requests()[1].fileName, QStringLiteral("fd.edi"));
    QVERIFY2(prompts.errors().isEmpty(), qPrintable(prompts.errors().join(" | ")));
    QVERIFY(TestFiles::readBytes(earlier, "<missing>").startsWith("[REG1TEST;1]\r\n"));
}

QTEST_MAIN(ReplaceFileTest)
#include "ReplaceFileTest.moc"
