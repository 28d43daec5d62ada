// The exports of whole generated logs against the files the writers produced before they were
// rewritten to build bytes directly: every byte must stay as it was.

#include "AdifWriter.h"
#include "CabrilloWriter.h"
#include "CodePage.h"
#include "EdiWriter.h"
#include "ExportTestSupport.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "QsoSource.h"
#include "RegionalSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using ExportTest::at;
using ExportTest::record;

// Answers each request for a message with the message's own name, so that opening a log here needs
// no catalogue of texts.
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
    // Copies the records out, because the document that holds them is destroyed when the function
    // returns.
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
    // Keeps the band's bytes alive for the whole function: the constData() pointers below point
    // into this array.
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
    // The last millisecond of the year 3999: a writer that rounded the time up instead of cutting
    // it would land in the year 4000.
    b.setDateTime(
        Field::QsoDate, DateTime::fromDateAndTime(QDate(3999, 12, 31), QTime(23, 59, 59, 999)));
    b.setDateTime(Field::Date, DateTime::fromDate(QDate(3999, 12, 31)));
    b.setInteger(Field::Id, 77);
    out.push_back(b);

    QsoRecord c = record({ { Field::Call, "UA3ABC/P" }, { Field::GridSquare, "AA00AA" },
        { Field::Band, bandText.constData() }, { Field::Mode, "" }, { Field::Time, "7:05" },
        { Field::NumberSent, "" }, { Field::NumberRcvd, "" } });
    // A leap day with a time past the half minute: 7:05:30.500 gives 7:05 when cut to minutes but
    // 7:06 when rounded. The text field says 7:05 without a leading zero.
    c.setDateTime(
        Field::QsoDate, DateTime::fromDateAndTime(QDate(2024, 2, 29), QTime(7, 5, 30, 500)));
    out.push_back(c);

    // A time of day without a date, and a date before day 0.
    QsoRecord d = record({ { Field::Call, "sv1ωΩ😀" }, { Field::GridSquare, "Ko85tS" },
        { Field::Band, bandText.constData() }, { Field::Mode, "CW" }, { Field::Time, "12:30" } });
    // 0.5208333 of a day is 12.5 / 24, the same 12:30 as in the text field; the whole part, which
    // would carry the date, is 0.
    d.setDateTime(Field::QsoDate, DateTime(0.5208333333333334));
    d.setDateTime(Field::Date, DateTime(-700.0));
    out.push_back(d);
    return out;
}

std::vector<QsoRecord> firstOf(const std::vector<QsoRecord>& records, std::size_t count)
{
    // The count is held to the size of the log, so asking for 300 records of a shorter log gives
    // all of it and no iterator past the end.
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

StationData station()
{
    // The Cyrillic texts have to pass through each case's code page, and the address holds a
    // semicolon, which also separates the fields of an EDI line.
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

// Only the date order and two of the separators differ between cases; the time separator is the
// same in all of them.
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
    // Called in the test body, not when the list of cases is built, so building the list reads no
    // log and writes no export.
    std::function<QByteArray()> produce;
};

QByteArray adif(const std::vector<QsoRecord>& records, const RegionalSettings& rs)
{
    // windows-1251 has no place for the Ω or the emoji of oddRecords(), so what becomes of such
    // characters is part of the expected bytes.
    ByteArraySink sink;
    AdifWriter::write(sink, SpanQsoSource(records), CodePage("windows-1251"), rs);
    return sink.bytes();
}

QByteArray cabrillo(const std::vector<QsoRecord>& records, const char* templateName)
{
    CabrilloOptions o;
    o.templatePath = QStringLiteral(SCRIBLOG_SOURCE_DATA "/Cabrillo/") + templateName;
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
    // One value of two lines: how the writer treats a line break inside a field is held by the
    // golden files too.
    o.equipment = QString::fromUtf8("IC-9700, 100 Вт\r\nДиполь");
    ByteArraySink sink;
    CabrilloWriter::write(sink, SpanQsoSource(records), CodePage("windows-1251"), station(), o);
    return sink.bytes();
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
    // Always reads with the day-month-year settings, whatever settings the case writes with, so
    // that the cases differ in the writing alone. The settings are captured by value because the
    // lambda runs after this function has returned; the cases below copy their captures for the
    // same reason.
    const auto mixed = [dmy] {
        std::vector<QsoRecord> log = readLog(QStringLiteral("generated_mixed.csv"), dmy);
        for (const QsoRecord& r : oddRecords(QStringLiteral("144")))
            log.push_back(r);
        return log;
    };
    // mixed() already ends with the odd records on 144. For "144" they pass the filter and are
    // added again, so they stand in the log twice; for "14" and "1300" the filter drops them and
    // only the added ones remain.
    const auto oneBand = [mixed](const char* band) {
        std::vector<QsoRecord> log = ofBand(mixed(), band);
        for (const QsoRecord& r : oddRecords(QString::fromLatin1(band)))
            log.push_back(r);
        return log;
    };
    std::vector<GoldenCase> cases {
        { "mixed_dmy.adi", [=] { return adif(mixed(), dmy); } },
        { "mixed_mdy_first200.adi", [=] { return adif(firstOf(mixed(), 200), mdy); } },
        { "mixed_ymd_first200.adi", [=] { return adif(firstOf(mixed(), 200), ymd); } },
        { "band144.edi", [=] { return edi(oneBand("144"), dmy, 1, "windows-1251"); } },
        { "band1300_factor10_koi8r.edi", [=] { return edi(oneBand("1300"), ymd, 10, "KOI8-R"); } },
        { "band14_mdy.edi", [=] { return edi(oneBand("14"), mdy, 3, "windows-1251"); } },
    };
    for (const char* name :
        { "7QP.txt", "ARRL-DX.txt", "ARRL-VHF.txt", "CQ-WPX.txt", "CQ-WW.txt", "Generic-serial.txt",
            "IARU-HF.txt", "RDXC-Russian-station.txt", "RDXC-other-station.txt" }) {
        // "ARRL-DX.txt" gives the golden file "mixed_first300_ARRL-DX.cbr".
        const std::string file = "mixed_first300_"
            + QFileInfo(QString::fromLatin1(name)).completeBaseName().toStdString() + ".cbr";
        cases.push_back({ file, [=] {
                             // The odd records are added after the cut, since those that mixed()
                             // puts at the end of the log may fall beyond the first 300.
                             std::vector<QsoRecord> log = firstOf(mixed(), 300);
                             for (const QsoRecord& r : oddRecords(QStringLiteral("14")))
                                 log.push_back(r);
                             return cabrillo(log, name);
                         } });
    }
    return cases;
}

// GoogleTest finds this by the argument's namespace and prints the file name; without it a failure
// would show the raw bytes of the struct.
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
        // Fails even though the output was saved, so a new case cannot pass until its file stands
        // in the golden folder.
        FAIL() << "no golden file " << path.toStdString();
    }
    const QByteArray expected = ExportTest::readBytes(path);
    // readBytes() gives an empty array when the file cannot be opened, so an unreadable golden
    // file stops the test here.
    ASSERT_FALSE(expected.isEmpty());
    // Ends at the first differing byte, or at the end of the shorter text. For "AB\nCD" with a
    // difference at byte 4, the search back from byte 3 finds the line break at 2, and the line
    // starts at 3. Byte 0 is handled apart because a start of -1 would make Qt search from the
    // last byte.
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

INSTANTIATE_TEST_SUITE_P(GeneratedLogs,
    ExportGolden,
    testing::ValuesIn(goldenCases()),
    [](const testing::TestParamInfo<GoldenCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name:
        // "mixed_dmy.adi" becomes "mixed_dmy_adi". Two files must still differ after this
        // replacement, as the names have to be unique. The cast is needed because isalnum() is
        // undefined for negative values.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

} // namespace
