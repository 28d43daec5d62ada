/*
 * Checks the converter program against the writer classes it should agree with, for ADIF, Cabrillo
 * and EDI. Each test loads the sample log into a Log, lets a writer fill a ByteArraySink in
 * memory, then has converted() run the real program on the same CSV and compares the two byte
 * arrays. Both sides read station data from the same cli/station.ini, so a difference points to
 * the options or the writing. Options set on the writer's side must be matched by program
 * arguments, except those the program has to work out from the log or the settings file.
 */
#include "ConvertRun.h"

#include "AdifWriter.h"
#include "CabrilloWriter.h"
#include "CodePage.h"
#include "EdiWriter.h"
#include "IniFile.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "QsoDateRange.h"
#include "RegionalSettings.h"
#include "StationSettings.h"
#include "TableQsoSource.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The window's export commands and the converter must write the same bytes for the same log
// and the same dialog values. Here the writers are called as the window's commands call them
// (the log opened through the document, the station data read from the same settings file,
// the dates preset from the first and the last QSO), and the real program's files compared.

namespace {

class MessageNames : public MessageTexts
{
public:
    // Returns the key itself, so opening a log here needs no language file.
    QString message(const QString& name) const override { return name; }
};

// Members are initialised in declaration order, and document is built from codePage and regional,
// so those two must stay above it.
struct Log
{
    // The program runs with the C locale (see ConvertRun).
    RegionalSettings regional = RegionalSettings::fromLocale(QLocale::c());
    CodePage codePage { QStringLiteral("windows-1251") };
    LogDocument document { codePage, regional };
    StationData station;

    explicit Log(const QString& csv)
    {
        IniFile ini(ConvertRun::fixture(QStringLiteral("cli/station.ini")));
        station = StationSettings::read(ini);
        document.open(ConvertRun::fixture(csv), MessageNames());
    }
};

// The arguments start with the subcommand and the log path; the settings file is appended here so
// that no test can forget it.
QByteArray converted(const QStringList& arguments, const QString& written)
{
    // The folder is deleted when this function returns, so the output has to be read into memory
    // before that.
    QTemporaryDir folder;
    QStringList all = arguments;
    all << QStringLiteral("--ini") << ConvertRun::fixture(QStringLiteral("cli/station.ini"));
    const ConvertRun::Result result = ConvertRun::run(all, folder.path());
    // A failed run is reported with the program's error output but does not stop the function, so
    // the byte comparison in the caller still follows.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return TestFiles::readBytes(QDir(folder.path()).filePath(written));
}

const QString kLog = QStringLiteral("cli/vhf_144.csv");

} // namespace

TEST(ConvertMatchesWriter, Adif)
{
    Log log(kLog);
    ByteArraySink window;
    AdifWriter::write(window, TableQsoSource(log.document.table()), log.codePage, log.regional);
    // Two empty outputs would compare equal, so the writer's side must first be shown to hold
    // something.
    ASSERT_FALSE(window.bytes().isEmpty());
    EXPECT_EQ(converted({ QStringLiteral("adif"), ConvertRun::fixture(kLog) },
                  QStringLiteral("UA3ABC-P.adi")),
        window.bytes());
}

TEST(ConvertMatchesWriter, CabrilloWithCategoriesAndTheDatesPreset)
{
    Log log(kLog);
    const TableQsoSource records(log.document.table());
    const QsoDateRange range = QsoDateRange::of(records);
    CabrilloOptions options;
    options.contestName = QStringLiteral("ARRL-VHF-JUN");
    options.templatePath = QStringLiteral(SCRIBLOG_PROGRAM_FOLDER "/Cabrillo/ARRL-VHF.txt");
    // No dates are passed to the program below, so the bytes match only if it arrives at the same
    // range from the log.
    options.begin = range.earliest;
    options.end = range.latest;
    options.categoryBand = QStringLiteral("2M");
    options.categoryPower = QStringLiteral("LOW");
    options.categoryMode = QStringLiteral("SSB");
    options.categoryOperator = QStringLiteral("SINGLE-OP");
    options.categoryStation = QStringLiteral("ROVER");
    options.location = QStringLiteral("DX");
    // Equipment has no argument below either: the program has to take it from station.ini.
    options.equipment = log.station.equipment;
    const CabrilloTemplate mapping = CabrilloTemplate::load(options.templatePath, log.codePage);
    ByteArraySink window;
    CabrilloWriter::write(window, records, log.codePage, log.station, options, mapping);

    ASSERT_FALSE(window.bytes().isEmpty());
    EXPECT_EQ(converted({ QStringLiteral("cabrillo"), ConvertRun::fixture(kLog),
                            QStringLiteral("--template"), QStringLiteral("ARRL-VHF.txt"),
                            QStringLiteral("--contest"), QStringLiteral("ARRL-VHF-JUN"),
                            QStringLiteral("--category-band"), QStringLiteral("2M"),
                            QStringLiteral("--category-power"), QStringLiteral("LOW"),
                            QStringLiteral("--category-mode"), QStringLiteral("SSB"),
                            QStringLiteral("--category-operator"), QStringLiteral("SINGLE-OP"),
                            QStringLiteral("--category-station"), QStringLiteral("ROVER"),
                            QStringLiteral("--location"), QStringLiteral("DX") },
                  QStringLiteral("UA3ABC-P.cbr")),
        window.bytes());
}

TEST(ConvertMatchesWriter, EdiWithBandFactorAndSection)
{
    Log log(kLog);
    const TableQsoSource records(log.document.table());
    const QsoDateRange range = QsoDateRange::of(records);
    EdiOptions options;
    options.contestName = QStringLiteral("May VHF");
    // EDI takes whole days, so the time of day is dropped here, while the Cabrillo options keep
    // it.
    options.begin = range.earliest.date();
    options.end = range.latest.date();
    options.bandFactor = 3;
    options.category = QStringLiteral("MULTI");
    ByteArraySink window;
    EdiWriter::write(window, records, log.codePage, log.regional, log.station, options);

    ASSERT_FALSE(window.bytes().isEmpty());
    EXPECT_EQ(
        converted({ QStringLiteral("edi"), ConvertRun::fixture(kLog), QStringLiteral("--contest"),
                      QStringLiteral("May VHF"), QStringLiteral("--band-factor"),
                      QStringLiteral("3"), QStringLiteral("--section"), QStringLiteral("MULTI") },
            QStringLiteral("UA3ABC-P.edi")),
        window.bytes());
}
