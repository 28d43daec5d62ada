#include "ConvertRun.h"
#include "EntryRules.h"
#include "MainWindowFixture.h"
#include "MessageLabels.h"

#include <QAction>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kLog = QStringLiteral("cli/vhf_144.csv");

} // namespace

// The window's export commands and scriblog-convert write the same bytes for the same log,
// the same settings file and the same dialog values: the log opened with File > Open, each
// export command run with its dialog confirmed by Enter as it opens, and the program run on
// the same log file with the same Scriblog.ini.
class ConvertMatchesWindowTest : public QObject, MainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void adif();
    void adif3WithAContestId();
    void cabrilloWithATemplateOfFieldsAlone();
    void cabrilloWithAContestsHeaderRules();
    void ediWithTheDialogsDefaults();
    void fillTimes();
    void ediOfTwoBandsWithTheDialogsDefaults();
    void ediWithTheHeaderValuesTypedIntoTheDialog();

private:
    void trigger(const char* name) { w->action(QString::fromLatin1(name))->trigger(); }
    // Runs the command, lets fill type into the dialog it opens and confirms it with Enter.
    bool confirmDialogOf(const char* command, const std::function<void(QWidget*)>& fill = {});
    QByteArray converted(
        const QStringList& arguments, const QString& written, const QString& log = kLog) const;
    // The files the program writes for these arguments, by name.
    QMap<QString, QByteArray> convertedFiles(
        const QString& log, const QStringList& arguments) const;

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_documents;
};

// The program runs with the C locale (ConvertRun); the window gets the same regional settings.
void ConvertMatchesWindowTest::initTestCase() { QLocale::setDefault(QLocale::c()); }

void ConvertMatchesWindowTest::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_documents = std::make_unique<QTemporaryDir>();
    const QDir built(QStringLiteral(SCRIBLOG_PROGRAM_FOLDER));
    QVERIFY(QFile::copy(built.filePath("Scriblog.lng"), m_program->filePath("Scriblog.lng")));
    QVERIFY(QFile::copy(ConvertRun::fixture(QStringLiteral("cli/station.ini")),
        m_program->filePath("Scriblog.ini")));
    QVERIFY(QDir(m_program->path()).mkdir("Cabrillo"));
    for (const char* name : { "Cabrillo/ARRL-VHF.txt", "Cabrillo/Generic-serial.txt" })
        QVERIFY(QFile::copy(built.filePath(name), m_program->filePath(name)));

    QVERIFY(createWindow(MainWindowServices { .configFolder = m_program->path(),
        .programFolder = m_program->path(),
        .documentsFolder = m_documents->path(),
        .cacheFolder = m_documents->path() }));
    showWindow();
    QVERIFY(settleEmptyLog());
    dialogs.choose(ConvertRun::fixture(kLog));
    trigger("aOpenFile");
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    QCOMPARE(w->table().recordCount(), 6);
}

void ConvertMatchesWindowTest::cleanup()
{
    // The window goes first, as it was given the paths of both folders, which are removed when
    // their objects are reset.
    destroyWindow();
    m_documents.reset();
    m_program.reset();
}

bool ConvertMatchesWindowTest::confirmDialogOf(
    const char* command, const std::function<void(QWidget*)>& fill)
{
    bool opened = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget* dialog = nullptr;
        const bool up = QTest::qWaitFor([&] {
            dialog = QApplication::activeModalWidget();
            QWidget* focus = QApplication::focusWidget();
            return dialog && focus && dialog->isAncestorOf(focus);
        });
        if (!up)
            return;
        opened = true;
        if (fill) {
            fill(dialog);
            // Enter where the user starts, in the contest's id.
            dialog->findChild<QWidget*>(QStringLiteral("leContestName"))->setFocus();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (dialog->isVisible())
            dialog->close();
    });
    timer.start(0);
    trigger(command);
    return opened;
}

QByteArray ConvertMatchesWindowTest::converted(
    const QStringList& arguments, const QString& written, const QString& log) const
{
    QTemporaryDir folder;
    QStringList all { arguments.front(), ConvertRun::fixture(log), QStringLiteral("--ini"),
        m_program->filePath("Scriblog.ini") };
    all << arguments.mid(1);
    // The time a file is stamped with, as this process has it.
    QStringList environment;
    if (qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH"))
        environment << QStringLiteral("SOURCE_DATE_EPOCH=")
                + qEnvironmentVariable("SOURCE_DATE_EPOCH");
    const ConvertRun::Result result = ConvertRun::run(all, folder.path(), {}, environment);
    if (result.exitCode != 0)
        qWarning("%s", result.err.constData());
    return TestFiles::readBytes(QDir(folder.path()).filePath(written));
}

QMap<QString, QByteArray> ConvertMatchesWindowTest::convertedFiles(
    const QString& log, const QStringList& arguments) const
{
    QTemporaryDir folder;
    QStringList all { arguments.front(), ConvertRun::fixture(log), QStringLiteral("--ini"),
        m_program->filePath("Scriblog.ini") };
    all << arguments.mid(1);
    const ConvertRun::Result result = ConvertRun::run(all, folder.path());
    if (result.exitCode != 0)
        qWarning("%s", result.err.constData());
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        files.insert(name, ConvertRun::readBytes(QDir(folder.path()).filePath(name)));
    return files;
}

void ConvertMatchesWindowTest::adif()
{
    dialogs.choose(m_documents->filePath("UA3ABC-P.adi"));
    trigger("aExportADIF");
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    const QByteArray window = TestFiles::readBytes(m_documents->filePath("UA3ABC-P.adi"));
    QVERIFY(window.contains("<EOR>"));
    QCOMPARE(converted({ "adif" }, "UA3ABC-P.adi"), window);
}

void ConvertMatchesWindowTest::adif3WithAContestId()
{
    // Both stamp the file with the same moment.
    qputenv("SOURCE_DATE_EPOCH", "1714826096");
    prompts.answerText(QStringLiteral("CQ-VHF"));
    dialogs.choose(m_documents->filePath("UA3ABC-P.adi"));
    trigger("aExportADIF3");
    QCOMPARE(prompts.texts(), QStringList { w->messages().message("msgContestId") });
    const QByteArray window = ConvertRun::readBytes(m_documents->filePath("UA3ABC-P.adi"));
    const QByteArray program
        = converted({ "adif", "--adif3", "--contest-id", "CQ-VHF" }, "UA3ABC-P.adi");
    qunsetenv("SOURCE_DATE_EPOCH");
    QVERIFY(window.contains("<CONTEST_ID:6>CQ-VHF<EOR>"));
    QVERIFY(window.contains("<CREATED_TIMESTAMP:15>20240504 123456"));
    QCOMPARE(program, window);
}

namespace {

// Types into a control of the dialog as the user does: the focus put there, then the keys.
void typeInto(QWidget* dialog, const char* name, const char* keys)
{
    QWidget* control = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    QVERIFY2(control, name);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys));
}

// Picks a template from the list with the keyboard.
void chooseTemplate(QWidget* dialog, const char* keys) { typeInto(dialog, "cbFormat", keys); }

} // namespace

void ConvertMatchesWindowTest::cabrilloWithATemplateOfFieldsAlone()
{
    QVERIFY(confirmDialogOf("aExportCabrillo", [](QWidget* d) {
        chooseTemplate(d, "G");
        typeInto(d, "cbCPower", "L");
    }));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    const QByteArray window = TestFiles::readBytes(m_documents->filePath("UA3ABC-P.cbr"));
    QVERIFY(window.startsWith("START-OF-LOG: 3.0\r\n"));
    QVERIFY(window.contains("CATEGORY-POWER: LOW\r\n"));
    QCOMPARE(converted({ "cabrillo", "--template", "Generic-serial", "--category-power", "low" },
                 "UA3ABC-P.cbr"),
        window);
}

void ConvertMatchesWindowTest::cabrilloWithAContestsHeaderRules()
{
    // The ARRL VHF template asks for LOCATION and five categories and counts the score itself;
    // the contest's id is the one it proposes.
    QVERIFY(confirmDialogOf("aExportCabrillo", [](QWidget* d) {
        chooseTemplate(d, "A");
        typeInto(d, "cbCBand", "2");
        typeInto(d, "cbCMode", "M");
        typeInto(d, "cbCOperator", "S");
        typeInto(d, "cbCPower", "Q");
        typeInto(d, "cbCStation", "R");
        typeInto(d, "leLocation", "DX");
        typeInto(d, "leOperators", "UA3ABC RA3XYZ");
        typeInto(d, "leClub", "Russian Contest Club");
    }));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    const QByteArray window = ConvertRun::readBytes(m_documents->filePath("UA3ABC-P.cbr"));
    for (const char* line : { "CATEGORY-BAND: 2M\r\n", "CATEGORY-STATION: ROVER\r\n",
             "CONTEST: ARRL-VHF-JUN\r\n", "LOCATION: DX\r\n", "GRID-LOCATOR: KO85SS\r\n",
             "CLAIMED-SCORE: 25\r\n", "OPERATORS: UA3ABC RA3XYZ\r\n" })
        QVERIFY2(window.contains(line), line);
    QCOMPARE(converted({ "cabrillo", "--template", "ARRL-VHF", "--category-band", "2M",
                           "--category-mode", "MIXED", "--category-operator", "SINGLE-OP",
                           "--category-power", "QRP", "--category-station", "ROVER", "--location",
                           "DX", "--operators", "UA3ABC RA3XYZ", "--club", "Russian Contest Club" },
                 "UA3ABC-P.cbr"),
        window);
}

void ConvertMatchesWindowTest::ediWithTheDialogsDefaults()
{
    prompts.answerYes(); // no section chosen: write all the same
    QVERIFY(confirmDialogOf("aExportEDI"));
    QCOMPARE(prompts.questions().size(), 1);
    const QByteArray window = TestFiles::readBytes(m_documents->filePath("UA3ABC-P.edi"));
    QVERIFY(window.startsWith("[REG1TEST;1]\r\n"));
    QCOMPARE(converted({ "edi" }, "UA3ABC-P.edi"), window);
}

void ConvertMatchesWindowTest::fillTimes()
{
    dialogs.choose(ConvertRun::fixture(QStringLiteral("cli/paper.csv")));
    trigger("aOpenFile");
    QCOMPARE(w->table().recordCount(), 5);
    prompts.answerYes();
    trigger("aFillTimes");
    QCOMPARE(prompts.questions().size(), 1);
    const QString saved = m_documents->filePath("paper.csv");
    dialogs.choose(saved);
    trigger("aSaveAs");
    QCOMPARE(prompts.errors(), QStringList());
    const QByteArray window = ConvertRun::readBytes(saved);
    QVERIFY(window.contains(";00:10;"));
    QCOMPARE(
        converted({ "fill-times", "-o", "filled.csv" }, "filled.csv", "cli/paper.csv"), window);
}

// A log of two bands: the window's two files and the program's are the same, byte for byte.
void ConvertMatchesWindowTest::ediOfTwoBandsWithTheDialogsDefaults()
{
    const QString log = QStringLiteral("cli/vhf_two_bands.csv");
    dialogs.choose(ConvertRun::fixture(log));
    trigger("aOpenFile");
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
    QCOMPARE(w->table().recordCount(), 8);
    prompts.answerYes(); // no section chosen: write all the same
    QVERIFY(confirmDialogOf("aExportEDI"));
    QCOMPARE(prompts.questions().size(), 1);
    QMap<QString, QByteArray> window;
    for (const QString& name : QDir(m_documents->path()).entryList(QDir::Files))
        window.insert(name, ConvertRun::readBytes(m_documents->filePath(name)));
    QCOMPARE(window.keys(), (QStringList { "UA3ABC-P-1300.edi", "UA3ABC-P-144.edi" }));
    QVERIFY(window.value("UA3ABC-P-1300.edi").contains("\r\nPBand=1,3 GHz\r\n"));
    const QMap<QString, QByteArray> program = convertedFiles(log, { "edi" });
    QCOMPARE(program.keys(), window.keys());
    for (const QString& name : window.keys())
        QVERIFY2(program.value(name) == window.value(name), qPrintable(name));
}

// The values the dialog keeps (power, antenna, exchange, operators...) go to Scriblog.ini,
// where the program finds them: the same file again.
void ConvertMatchesWindowTest::ediWithTheHeaderValuesTypedIntoTheDialog()
{
    prompts.answerYes(); // no section chosen: write all the same
    const bool opened = confirmDialogOf("aExportEDI", [](QWidget* dialog) {
        for (const auto& [name, text] :
            { std::pair { "lePower", "100" }, std::pair { "leAntenna", "2x9 el. yagi" },
                std::pair { "leAntennaHeight", "12;180" }, std::pair { "leExchange", "MO" },
                std::pair { "leOperators1", "UA3ABC UA3XYZ" } }) {
            auto* edit = dialog->findChild<QWidget*>(QString::fromLatin1(name));
            QLineEdit* line = edit ? edit->findChild<QLineEdit*>() : nullptr;
            if (!line)
                continue;
            line->setFocus();
            QTest::keyClicks(line, QString::fromLatin1(text));
        }
    });
    QVERIFY(opened);
    const QByteArray window = ConvertRun::readBytes(m_documents->filePath("UA3ABC-P.edi"));
    QVERIFY(window.contains("\r\nSPowe=100\r\n"));
    QVERIFY(window.contains("\r\nSAntH=12;180\r\n"));
    QVERIFY(window.contains("\r\nMOpe1=UA3ABC UA3XYZ\r\n"));
    QCOMPARE(converted({ "edi" }, "UA3ABC-P.edi"), window);
}

QTEST_MAIN(ConvertMatchesWindowTest)
#include "ConvertMatchesWindowTest.moc"
