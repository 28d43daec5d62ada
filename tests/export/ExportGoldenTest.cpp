// The exports of whole generated logs against the files the writers produced before they were
// rewritten to build bytes directly: every byte must stay as it was.

#include "AdifWriter.h"
#include "CabrilloLogFacts.h"
#include "CabrilloWriter.h"
#include "CodePage.h"
#include "EdiStatistics.h"
#include "EdiWriter.h"
#include "ExportTestSupport.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "QsoSource.h"
#include "RegionalSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using ExportTest::at;
using ExportTest::record;

// Gives back the name of a message as its text, so that reading a log needs no catalogue of texts
// and depends on no language.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

QString goldenPath(const QString& name) { return ExportTest::fixture("golden/" + name); }

// The records of a log file in the golden folder, read as the window reads them.
std::vector<QsoRecord> readLog(const QString& name, const RegionalSettings& regional)
{
    LogDocument document(CodePage::system(), regional);
    document.open(goldenPath(name), NameMessages());
    std::vector<QsoRecord> records;
    for (int i = 0; i < document.table().recordCount(); ++i)
        records.push_back(document.table().record(i));
    return records;
}

// Records the generator does not make: texts outside the code page and outside the BMP, lower
// case, no dates, dates at the ends of the file's years, times with seconds and milliseconds,
// unknown bands and modes, long serial numbers.
std::vector<QsoRecord> oddRecords(const QString& band)
{
    // The bands used are digits, the same bytes in Latin-1 as in the UTF-8 that record() expects.
    // The array has a name because constData() points into it until the last record is made.
    const QByteArray bandText = band.toLatin1();
    std::vector<QsoRecord> out;
    QsoRecord a = record({ { Field::Call, "ua3abc/p" }, { Field::GridSquare, "ko85ts" },
        { Field::Band, bandText.constData() }, { Field::Mode, "PSK31" }, { Field::Time, "00:00" },
        { Field::Cnty, "Ёлки-Палки 😀 Ω" }, { Field::NumberSent, "12345" },
        { Field::NumberRcvd, "7" }, { Field::RstSent, "5" }, { Field::RstRcvd, "" },
        { Field::NumberAddSent, "МО" }, { Field::NumberAddRcvd, "x;y\"z" },
        { Field::MyCall, "РА3ЖЖ" } });
    a.setDateTime(Field::QsoDate, at(1900, 1, 1, 0, 0));
    a.setDateTime(Field::Date, at(1900, 1, 1, 0, 0));
    out.push_back(a);

    QsoRecord b = record({ { Field::Call, "УА3ЖЖЖ" }, { Field::GridSquare, "RR99XX" },
        { Field::Band, bandText.constData() }, { Field::Mode, "AM" }, { Field::Time, "23:59" } });
    // The last millisecond of the year: a writer that rounds seconds up instead of cutting them
    // would step into the year 4000.
    b.setDateTime(
        Field::QsoDate, DateTime::fromDateAndTime(QDate(3999, 12, 31), QTime(23, 59, 59, 999)));
    b.setDateTime(Field::Date, DateTime::fromDate(QDate(3999, 12, 31)));
    b.setInteger(Field::Id, 77);
    out.push_back(b);

    QsoRecord c = record({ { Field::Call, "UA3ABC/P" }, { Field::GridSquare, "AA00AA" },
        { Field::Band, bandText.constData() }, { Field::Mode, "" }, { Field::Time, "7:05" },
        { Field::NumberSent, "" }, { Field::NumberRcvd, "" } });
    c.setDateTime(
        Field::QsoDate, DateTime::fromDateAndTime(QDate(2024, 2, 29), QTime(7, 5, 30, 500)));
    out.push_back(c);

    // A time of day without a date, and a date before day 0.
    QsoRecord d = record({ { Field::Call, "sv1ωΩ😀" }, { Field::GridSquare, "Ko85tS" },
        { Field::Band, bandText.constData() }, { Field::Mode, "CW" }, { Field::Time, "12:30" } });
    // DateTime counts in days, so 12:30 is 12.5 / 24 = 0.5208333 and the whole part 0 carries no
    // date; the Date below lies 700 days before day 0.
    d.setDateTime(Field::QsoDate, DateTime(0.5208333333333334));
    d.setDateTime(Field::Date, DateTime(-700.0));
    out.push_back(d);
    return out;
}

std::vector<QsoRecord> firstOf(const std::vector<QsoRecord>& records, std::size_t count)
{
    // A log shorter than count is returned whole: 60 of 40 records gives 40. Without the smaller
    // of the two the end iterator would run past the vector.
    return { records.begin(),
        records.begin() + static_cast<std::ptrdiff_t>(std::min(count, records.size())) };
}

std::vector<QsoRecord> ofBand(const std::vector<QsoRecord>& records, const char* band)
{
    std::vector<QsoRecord> out;
    for (const QsoRecord& r : records) {
        if (r.textUtf8(Field::Band) == band)
            out.push_back(r);
    }
    return out;
}

// One station for the EDI and Cabrillo cases. Its values go into what the writers produce, so
// changing one changes the files; the small letters of the locator are what the template test
// below looks for as LOCATION: ko85ts and GRID-LOCATOR: KO85TS.
StationData station()
{
    StationData s;
    s.call = QStringLiteral("UA3ABC");
    s.locator = QStringLiteral("ko85ts");
    s.name = QString::fromUtf8("Иван Петров");
    s.address = QString::fromUtf8("Москва, ул. Ленина 1; кв. 2");
    s.zipCode = QStringLiteral("101000");
    s.city = QString::fromUtf8("Москва");
    s.country = QString::fromUtf8("Россия");
    s.email = QStringLiteral("ua3abc@example.org");
    s.equipment = QStringLiteral("IC-9700, 50 W");
    return s;
}

RegionalSettings regional(RegionalSettings::DateOrder order, QChar dateSep, QChar decimal)
{
    RegionalSettings rs;
    rs.dateOrder = order;
    rs.dateSeparator = dateSep;
    rs.timeSeparator = u':';
    rs.decimalSeparator = decimal;
    return rs;
}

struct GoldenCase
{
    std::string name; // the golden file
    // Called inside the test, so listing the cases makes no export and a failure in one stays with
    // its own case.
    std::function<QByteArray()> produce;
};

QByteArray adif(const std::vector<QsoRecord>& records, const RegionalSettings& rs)
{
    ByteArraySink sink;
    AdifWriter::write(sink, SpanQsoSource(records), CodePage("windows-1251"), rs);
    return sink.bytes();
}

QString shipped(const QString& name)
{
    return QStringLiteral(SCRIBLOG_SOURCE_DATA "/Cabrillo/") + name;
}

// The shipped templates as they were before they carried their contests' rules.
QString oldStyle(const QString& name) { return goldenPath("old-style/" + name); }

// Sorted by name so that the cases come in the same order on each run. A template added to the
// folder becomes a case by itself, and that case fails until its golden file is there.
QStringList shippedTemplates()
{
    return QDir(QStringLiteral(SCRIBLOG_SOURCE_DATA "/Cabrillo"))
        .entryList(QDir::Files, QDir::Name);
}

CabrilloOptions goldenOptions(const QString& templatePath)
{
    CabrilloOptions o;
    o.templatePath = templatePath;
    o.contestName = QStringLiteral("RDXC");
    o.begin = at(2024, 5, 4, 14, 0);
    o.end = at(2024, 5, 5, 13, 59);
    o.categoryAssisted = QStringLiteral("NON-ASSISTED");
    o.categoryBand = QStringLiteral("ALL");
    o.categoryMode = QStringLiteral("MIXED");
    o.categoryOperator = QStringLiteral("SINGLE-OP");
    o.categoryPower = QStringLiteral("LOW");
    o.categoryStation = QStringLiteral("PORTABLE");
    o.categoryTransmitter = QStringLiteral("ONE");
    o.categoryTime = QStringLiteral("24-HOURS");
    // Two lines of text: the second, "Диполь", comes out as a SOAPBOX line of its own and ends the
    // header, which the template test below checks before it joins header and QSO lines.
    o.equipment = QString::fromUtf8("IC-9700, 100 Вт\r\nДиполь");
    return o;
}

QByteArray cabrillo(const std::vector<QsoRecord>& records, const CabrilloOptions& o)
{
    ByteArraySink sink;
    CabrilloWriter::write(sink, SpanQsoSource(records), CodePage("windows-1251"), station(), o);
    return sink.bytes();
}

// A template with its contest's rules, filled in as the dialog proposes: the contest's id,
// and the values an entrant types.
QByteArray cabrilloWithRules(const std::vector<QsoRecord>& records, const QString& templatePath)
{
    CabrilloOptions o = goldenOptions(templatePath);
    const CabrilloTemplate mapping = CabrilloTemplate::load(templatePath, CodePage("windows-1251"));
    o.contestName
        = CabrilloLogFacts::of(SpanQsoSource(records), mapping.rules(), station()).contestId;
    o.location = QStringLiteral("DX");
    o.operators = QStringLiteral("UA3ABC");
    o.club = QStringLiteral("Russian Contest Club");
    return cabrillo(records, o);
}

// A ten-QSO VHF log whose QSOs are ten minutes apart, but for one gap of the given length.
std::vector<QsoRecord> vhfEvening(int gapMinutes)
{
    // The minutes run 0, 10, 20, 30, 40, then 40 + gap and on by tens to 80 + gap. With 75 the
    // fifth QSO is at 18:40, the sixth at 19:55 and the last at 20:35; with 59 the sixth is at
    // 19:39.
    std::vector<QsoRecord> log;
    // K1XYZ is worked twice on 144, from FN42 and FN42aa, and so is a repeat; W2ABC is worked on
    // 50 and then on 144, which is another band. The grids mix four and six characters.
    const char* calls[] = { "W2ABC", "K1XYZ", "W3DEF", "N2GHI", "W1JKL", "K2MNO", "W2ABC", "VE3PQR",
        "K1XYZ", "W4STU" };
    const char* bands[] = { "50", "144", "144", "144", "430", "144", "144", "1300", "144", "50" };
    const char* grids[] = { "FN31pr", "FN42", "FM29ab", "FN20", "FN31", "FN31", "FN31pr", "FN03",
        "FN42aa", "EM95" };
    int minute = 0;
    for (int i = 0; i < 10; ++i) {
        QsoRecord r = record({ { Field::Call, calls[i] }, { Field::Band, bands[i] },
            { Field::Mode, i == 7 ? "CW" : "SSB" }, { Field::GridSquare, grids[i] } });
        // Days plus a part of a day: 1440.0 keeps the division in floating point, where whole
        // numbers would give 0 for every QSO.
        r.setDateTime(Field::QsoDate, DateTime(at(2024, 6, 8, 18, 0).days() + minute / 1440.0));
        log.push_back(r);
        minute += i == 4 ? gapMinutes : 10;
    }
    return log;
}

QByteArray edi(const std::vector<QsoRecord>& records,
    const RegionalSettings& rs,
    int bandFactor,
    const char* codePage)
{
    EdiOptions o;
    o.contestName = QString::fromUtf8("Полевой день");
    o.begin = QDate(2024, 5, 4);
    o.end = QDate(2024, 5, 5);
    o.bandFactor = bandFactor;
    o.category = QStringLiteral("SINGLE");
    ByteArraySink sink;
    EdiWriter::write(
        sink, SpanQsoSource(records), CodePage(QString::fromLatin1(codePage)), rs, station(), o);
    return sink.bytes();
}

std::vector<GoldenCase> goldenCases()
{
    using Order = RegionalSettings::DateOrder;
    const RegionalSettings dmy = regional(Order::DayMonthYear, u'.', u'.');
    const RegionalSettings mdy = regional(Order::MonthDayYear, u'/', u'.');
    const RegionalSettings ymd = regional(Order::YearMonthDay, u'-', u',');
    // Captures by value, because the cases run long after goldenCases() has returned and a
    // reference to dmy would dangle. The odd records come after the generated ones, so a cut such
    // as firstOf(mixed(), 60) takes from the front and leaves them behind unless the generated log
    // is shorter.
    const auto mixed = [dmy] {
        std::vector<QsoRecord> log = readLog(QStringLiteral("generated_mixed.csv"), dmy);
        for (const QsoRecord& r : oddRecords(QStringLiteral("144")))
            log.push_back(r);
        return log;
    };
    // For 144 the odd records come twice, once through mixed(), which gives them that band, and
    // once from here, so the second four repeat the calls of the first four. For 1300 and 14 they
    // come once, since ofBand() has dropped the copies on 144.
    const auto oneBand = [mixed](const char* band) {
        std::vector<QsoRecord> log = ofBand(mixed(), band);
        for (const QsoRecord& r : oddRecords(QString::fromLatin1(band)))
            log.push_back(r);
        return log;
    };
    // Each name is also the file name in the golden folder, so renaming a case parts it from its
    // file and the case fails.
    std::vector<GoldenCase> cases {
        { "mixed_dmy.adi", [=] { return adif(mixed(), dmy); } },
        { "mixed_mdy_first200.adi", [=] { return adif(firstOf(mixed(), 200), mdy); } },
        { "mixed_ymd_first200.adi", [=] { return adif(firstOf(mixed(), 200), ymd); } },
        { "band144.edi", [=] { return edi(oneBand("144"), dmy, 1, "windows-1251"); } },
        { "band1300_factor10_koi8r.edi", [=] { return edi(oneBand("1300"), ymd, 10, "KOI8-R"); } },
        { "band14_mdy.edi", [=] { return edi(oneBand("14"), mdy, 3, "windows-1251"); } },
    };
    for (const QString& name : shippedTemplates()) {
        const std::string file
            = "shipped_first60_" + QFileInfo(name).completeBaseName().toStdString() + ".cbr";
        cases.push_back({ file, [=] {
                             std::vector<QsoRecord> log = firstOf(mixed(), 60);
                             for (const QsoRecord& r : oddRecords(QStringLiteral("14")))
                                 log.push_back(r);
                             return cabrilloWithRules(log, shipped(name));
                         } });
    }
    // The same ten QSOs with a gap on either side of an hour: 75 minutes is the file named for one
    // off time, 59 the file named for none.
    cases.push_back({ "vhf_offtime_one_gap.cbr",
        [] { return cabrilloWithRules(vhfEvening(75), shipped("ARRL-VHF.txt")); } });
    cases.push_back({ "vhf_offtime_none.cbr",
        [] { return cabrilloWithRules(vhfEvening(59), shipped("ARRL-VHF.txt")); } });
    cases.push_back({ "mixed_first300_header.cbr", [=] {
                         std::vector<QsoRecord> log = firstOf(mixed(), 300);
                         for (const QsoRecord& r : oddRecords(QStringLiteral("14")))
                             log.push_back(r);
                         QByteArray bytes = cabrillo(log, goldenOptions(oldStyle("CQ-WW.txt")));
                         // Keeps the header with the line break that ends its last line: the
                         // search finds the CRLF before the first QSO line, and + 2 steps over it.
                         return bytes.left(bytes.indexOf("\r\nQSO: ") + 2);
                     } });
    return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// GoldenCase; without it a failing case would be printed as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class ExportGolden : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(ExportGolden, IsByteForByteTheFileWrittenBefore)
{
    const GoldenCase& c = GetParam();
    const QByteArray produced = c.produce();
    const QString path = goldenPath(QString::fromStdString(c.name));
    if (!QFileInfo::exists(path)) {
        // A new case: its output is left beside the build for a look before it is committed.
        QDir().mkpath(QStringLiteral("golden-new"));
        QSaveFile out(QStringLiteral("golden-new/") + QString::fromStdString(c.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(produced);
        ASSERT_TRUE(out.commit());
        FAIL() << "no golden file " << path.toStdString();
    }
    const QByteArray expected = TestFiles::readBytes(path);
    // Two empty arrays would compare equal, so an empty golden file stops the test here.
    ASSERT_FALSE(expected.isEmpty());
    // Ends as the number of leading bytes that agree. The line start is looked for from at - 1, so
    // that a difference at a line break counts to the line it ends: for "AB\nCD\n" against
    // "AB\nCX\n" at is 4, the newline before it is at 2 and the line starts at 3. At 0 there is
    // nothing before, and a search from -1 would begin at the end of the array.
    qsizetype at = 0;
    while (at < produced.size() && at < expected.size() && produced[at] == expected[at])
        ++at;
    // The line where the two part, to show what changed.
    const qsizetype lineStart = at == 0 ? 0 : expected.lastIndexOf('\n', at - 1) + 1;
    EXPECT_EQ(produced.size(), expected.size());
    EXPECT_EQ(
        produced.mid(lineStart, 160).toStdString(), expected.mid(lineStart, 160).toStdString())
        << "first difference at byte " << at;
}

// A template of fields alone writes its QSO lines byte for byte as before it could carry rules;
// its header is the one every template without rules now writes (mixed_first300_header.cbr).
TEST(ExportGolden, ATemplateOfFieldsAloneWritesItsQsoLinesAsBefore)
{
    using Order = RegionalSettings::DateOrder;
    const RegionalSettings dmy = regional(Order::DayMonthYear, u'.', u'.');
    // Must be the same log as in the mixed_first300_header.cbr case, whose header is put before
    // the QSO lines below.
    std::vector<QsoRecord> log = firstOf(readLog(QStringLiteral("generated_mixed.csv"), dmy), 300);
    for (const QsoRecord& r : oddRecords(QStringLiteral("14")))
        log.push_back(r);
    const QByteArray header = TestFiles::readBytes(goldenPath("mixed_first300_header.cbr"));
    ASSERT_TRUE(header.endsWith("SOAPBOX: \xC4\xE8\xEF\xEE\xEB\xFC\r\n")); // "Диполь"
    const QStringList names = QDir(goldenPath("old-style")).entryList(QDir::Files);
    // The count guards the loop: an empty or misplaced folder would otherwise pass with nothing
    // compared.
    ASSERT_EQ(names.size(), 9);
    for (const QString& name : names) {
        const QByteArray before = TestFiles::readBytes(
            goldenPath("mixed_first300_" + QFileInfo(name).completeBaseName() + ".cbr"));
        // Points at the first "QSO: ", past the line break. If there is none, indexOf() gives -1
        // and the sum is 1, which the next check refuses.
        const qsizetype qsos = before.indexOf("\r\nQSO: ") + 2;
        ASSERT_GT(qsos, 2) << name.toStdString();
        const QByteArray produced = cabrillo(log, goldenOptions(oldStyle(name)));
        // The header ends in a line break and before.mid(qsos) begins at the first QSO line, so
        // the two join with nothing lost or doubled. One header does for all nine templates.
        EXPECT_TRUE(produced == header + before.mid(qsos)) << name.toStdString();
        // What the old header said, the new one mends: no placeholder score, no whole-log
        // off time, no locator as LOCATION, no empty tags.
        EXPECT_TRUE(before.contains("CLAIMED-SCORE: 999999999\r\n"));
        EXPECT_FALSE(produced.contains("CLAIMED-SCORE"));
        EXPECT_TRUE(before.contains("OFFTIME: 2024-05-04 1400 2024-05-05 1359\r\n"));
        EXPECT_FALSE(produced.contains("OFFTIME: 2024-05-04 1400"));
        EXPECT_TRUE(before.contains("LOCATION: ko85ts\r\n"));
        EXPECT_TRUE(produced.contains("GRID-LOCATOR: KO85TS\r\n"));
        EXPECT_FALSE(produced.contains("LOCATION: ko85ts"));
        EXPECT_FALSE(produced.contains(": \r\nQSO"));
    }
}

// A log typed as the paper was written, 144 and 1300 MHz in one grid: a file for each band, each
// with its own totals, a duplicate on each band that claims nothing, squares that differ only in
// the case of their letters, and the 1300 band written "1,3 GHz" under a point locale and a
// comma locale alike.
TEST(ExportGoldenBands, ATwoBandLogGivesAFileForEachBand)
{
    QsoRecord base
        = record({ { Field::Mode, "CW" }, { Field::RstSent, "599" }, { Field::RstRcvd, "599" } });
    base.setDateTime(Field::Date, DateTime::fromDate(QDate(2024, 5, 4)));
    // Each band has four QSOs. On 144 ua3xyz repeats UA3XYZ, and ko91cd lies in the square of
    // KO91AB; on 1300 ra3def repeats the RA3DEF of that band, and kp20aa lies in the square of
    // KP20LE. That leaves three QSOs and two squares for each. RA3DEF on both bands is no
    // duplicate, and the numbers sent run on from 1 to 8 across the bands.
    const struct
    {
        const char* time;
        const char* band;
        const char* call;
        const char* locator;
        const char* sent;
        const char* rcvd;
    } typed[] = {
        { "14:02", "144", "UA3XYZ", "KO85TS", "1", "12" },
        { "14:05", "144", "RA3DEF", "KO91AB", "2", "7" },
        { "14:09", "1300", "RA3DEF", "KO91AB", "3", "2" },
        { "14:15", "144", "ua3xyz", "KO85UT", "4", "13" },
        { "14:20", "1300", "OH1AA", "KP20LE", "5", "31" },
        { "14:26", "144", "UA1AAA", "ko91cd", "6", "100" },
        { "14:31", "1300", "ra3def", "ko91ab", "7", "3" },
        { "14:40", "1300", "ES1XX", "kp20aa", "8", "4" },
    };
    std::vector<QsoRecord> log;
    for (const auto& t : typed) {
        QsoRecord r = base;
        r.setText(Field::Time, QString::fromLatin1(t.time));
        r.setText(Field::Band, QString::fromLatin1(t.band));
        r.setText(Field::Call, QString::fromLatin1(t.call));
        r.setText(Field::GridSquare, QString::fromLatin1(t.locator));
        r.setText(Field::NumberSent, QString::fromLatin1(t.sent));
        r.setText(Field::NumberRcvd, QString::fromLatin1(t.rcvd));
        log.push_back(r);
    }
    using Order = RegionalSettings::DateOrder;
    const SpanQsoSource records(log);
    const EdiStatistics statistics = EdiStatistics::of(records, station().locator);
    // The loop below indexes bands 0 and 1, so a different count has to end the test here.
    ASSERT_EQ(statistics.bands.size(), std::size_t(2));
    EdiOptions o;
    o.contestName = QStringLiteral("IARU R1 UHF");
    o.begin = QDate(2024, 5, 4);
    o.end = QDate(2024, 5, 5);
    o.category = QStringLiteral("SINGLE");
    // A default-built QLocale is the current default; it is put back at the end, as setDefault()
    // holds for the whole process and would reach later tests.
    const QLocale before;
    for (const auto& [locale, rs] :
        { std::pair { "en_GB", regional(Order::DayMonthYear, u'/', u'.') },
            std::pair { "de_DE", regional(Order::DayMonthYear, u'.', u',') } }) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (int band = 0; band < 2; ++band) {
            ByteArraySink sink;
            EdiWriter::write(
                sink, records, CodePage("windows-1251"), rs, station(), o, statistics, band);
            // Both locales are held against the same file for a band, so a decimal sign taken from
            // the locale or from rs shows as a difference.
            ExportTest::expectGolden(sink.bytes(),
                QStringLiteral("two_bands-%1.edi")
                    .arg(statistics.bands[static_cast<std::size_t>(band)].label));
        }
    }
    QLocale::setDefault(before);
}

INSTANTIATE_TEST_SUITE_P(GeneratedLogs,
    ExportGolden,
    testing::ValuesIn(goldenCases()),
    [](const testing::TestParamInfo<GoldenCase>& info) {
        // GoogleTest takes letters, digits and underscores in a test name: mixed_dmy.adi becomes
        // mixed_dmy_adi. Two cases must not differ in punctuation alone, as their names would then
        // be the same.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

} // namespace
