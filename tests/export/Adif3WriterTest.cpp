/*
 * Checks the ADIF 3 export down to the byte, along with the conversion of modes and bands between
 * the log's terms and ADIF's. Records built in memory go through writeLog into a byte sink, and
 * the result is compared with a golden file or with text spelled out in the test; single records
 * go to recordTags directly. contestOptions fixes the creation time, so the expected bytes do not
 * depend on the clock. Modes and bands are tried in both directions, because a log label and an
 * ADIF name do not always lead back to each other.
 */
#include "Adif3Writer.h"
#include "AdifBands.h"
#include "AdifModes.h"
#include "ByteSink.h"
#include "ExportTestSupport.h"
#include "QsoSource.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ExportTest::at;
using ExportTest::record;

// The creation time is a fixed UTC moment, written in the header as 20240504 123456. With the
// clock's own time the golden file could not match twice.
Adif3Options contestOptions()
{
    Adif3Options o;
    o.contestId = QStringLiteral("CQ-WPX-CW");
    o.stationCall = QStringLiteral("RA3XYZ/P");
    o.stationLocator = QStringLiteral("KO85TS");
    o.programVersion = QStringLiteral("0.1.0.0");
    o.created = QDateTime(QDate(2024, 5, 4), QTime(12, 34, 56), Qt::UTC);
    return o;
}

// An empty vector gives the header alone, which the header test relies on.
QByteArray writeLog(const std::vector<QsoRecord>& records, const Adif3Options& options)
{
    ByteArraySink sink;
    Adif3Writer::write(sink, SpanQsoSource(records), options);
    return sink.bytes();
}

// Sets the two date fields as a pair: QsoDate carries the time of day, Date stands at midnight.
// For 2010-12-13 9:05 that is 09:05 and 00:00 of the same day. The Time text is not touched, so a
// record that needs one must spell it itself. The record is taken by value; the caller's own stays
// as it was.
QsoRecord dated(QsoRecord r, int y, int mo, int d, int h, int mi)
{
    r.setDateTime(Field::QsoDate, at(y, mo, d, h, mi));
    r.setDateTime(Field::Date, at(y, mo, d, 0, 0));
    return r;
}

// One QSO of each kind the writer tells apart: numeric serials, serials that are text, a
// county in Cyrillic and a US county code, a submode, a band known only by its range, one
// without any ADIF band, a mode ADIF does not know, a QSO without a date and empty values.
std::vector<QsoRecord> smallLog()
{
    // These values fix the bytes written, so a change here needs the same change in
    // small_log_adif3.adi. The third record does not pass through dated and so has neither QsoDate
    // nor Date; its RstSent of two blanks is a value in the record that still counts as empty.
    return {
        dated(record({ { Field::Call, "UA3ABC" }, { Field::RstRcvd, "599" },
                  { Field::RstSent, "599" }, { Field::GridSquare, "KO85TS" },
                  { Field::Band, "144" }, { Field::Mode, "CW" }, { Field::Time, "09:05" },
                  { Field::Cnty, "Тула" }, { Field::NumberSent, "001" },
                  { Field::NumberRcvd, "012" }, { Field::MyCall, "RA3XYZ" } }),
            2010, 12, 13, 9, 5),
        dated(record({ { Field::Call, "K1ABC" }, { Field::RstRcvd, "59" }, { Field::RstSent, "57" },
                  { Field::Band, "433" }, { Field::Mode, "SSB" }, { Field::Time, "23:59" },
                  { Field::Cnty, "MA,Middlesex" }, { Field::NumberSent, "002" },
                  { Field::NumberRcvd, "MO" }, { Field::NumberAddSent, "Щёлково" },
                  { Field::NumberAddRcvd, "" } }),
            2011, 1, 1, 23, 59),
        record({ { Field::Call, "DL1ABC" }, { Field::Band, "1.8" }, { Field::Mode, "PSK31" },
            { Field::Cnty, "" }, { Field::RstSent, "  " } }),
        dated(record({ { Field::Call, "OK1XYZ" }, { Field::Band, "1000" }, { Field::Mode, "XYZ" },
                  { Field::NumberSent, "12A" }, { Field::NumberAddSent, "KA" },
                  { Field::NumberRcvd, "7" }, { Field::NumberAddRcvd, "MO" } }),
            2024, 5, 4, 0, 1),
    };
}

TEST(Adif3Writer, SmallLogMatchesTheGoldenFile)
{
    const QByteArray expected
        = ExportTest::readBytes(ExportTest::fixture(QStringLiteral("small_log_adif3.adi")));
    // An empty golden file ends the test here, before a whole log is compared with nothing.
    ASSERT_FALSE(expected.isEmpty());
    const QByteArray written = writeLog(smallLog(), contestOptions());
    EXPECT_EQ(written.toStdString(), expected.toStdString());
}

TEST(Adif3Writer, TheHeaderNamesVersionProgramAndTime)
{
    Adif3Options o = contestOptions();
    EXPECT_EQ(writeLog({}, o),
        QByteArray("Scriblog log in ADIF 3.1.4\r\n<ADIF_VER:5>3.1.4\r\n"
                   "<PROGRAMID:8>Scriblog\r\n<PROGRAMVERSION:7>0.1.0.0\r\n"
                   "<CREATED_TIMESTAMP:15>20240504 123456\r\n<EOH>\r\n"));
    // A time given in another zone is written in UTC.
    o.created = QDateTime(QDate(2024, 5, 4), QTime(1, 2, 3), QTimeZone(3 * 3600));
    // 01:02:03 in a zone three hours ahead of UTC is 22:02:03 of the day before, so the date has
    // to move as well as the hour.
    EXPECT_TRUE(writeLog({}, o).contains("<CREATED_TIMESTAMP:15>20240503 220203\r\n"));
}

TEST(Adif3Writer, EmptyValuesAndAnEmptyStationAreLeftOut)
{
    // RstSent holds a blank and not an empty string: both count as no value.
    const QsoRecord r
        = record({ { Field::Call, "UA3ABC" }, { Field::RstRcvd, "" }, { Field::RstSent, " " },
            { Field::GridSquare, "" }, { Field::Band, "" }, { Field::Mode, "" },
            { Field::Cnty, "" }, { Field::NumberSent, "" }, { Field::NumberRcvd, "" },
            { Field::NumberAddSent, "" }, { Field::NumberAddRcvd, "" }, { Field::MyCall, "" } });
    // Default options name no station call and no locator, so no station tags follow either and
    // CALL is all that remains.
    EXPECT_EQ(Adif3Writer::recordTags(r, Adif3Options()), QByteArray("<CALL:6>UA3ABC"));
}

TEST(Adif3Writer, EveryTextOutsideAsciiIsWrittenInLatinLettersAndCountedSo)
{
    Adif3Options o;
    o.stationCall = QStringLiteral("RA3XYZ");
    o.stationLocator = QStringLiteral("KO85TS");
    // Call, exchange, county and own call each hold letters outside ASCII, so each length must be
    // taken after the change to Latin letters. The nine letters of the exchange become the ten of
    // Zhukovskii, and the single letter of MyCall becomes IA with length 2.
    const QsoRecord r = record({ { Field::Call, "ÜA3ABC" }, { Field::NumberAddRcvd, "Жуковский" },
        { Field::Cnty, "Łódź" }, { Field::MyCall, "Я" } });
    // The county is not in the form of a county code and goes into the program's own
    // APP_SCRIBLOG_CNTY tag. MyCall becomes OPERATOR, while the station's call and locator come
    // from the options.
    EXPECT_EQ(Adif3Writer::recordTags(r, o),
        QByteArray("<CALL:6>UA3ABC<SRX_STRING:10>Zhukovskii<APP_SCRIBLOG_CNTY:4>Lodz"
                   "<OPERATOR:2>IA<STATION_CALLSIGN:6>RA3XYZ<MY_GRIDSQUARE:6>KO85TS"));
}

TEST(Adif3Writer, SerialsAreNumbersOnlyWhenTheyAreDigits)
{
    struct Case
    {
        const char* serial;
        bool whole;
    };
    // Nine digits are accepted and ten refused, although 1234567890 would still fit a 32-bit int:
    // the limit lies in the number of digits. Signs are refused too, and the last case shows that
    // digits of another script do not count, even though Unicode classes them as digits.
    const Case cases[] = { { "1", true }, { "001", true }, { "123456789", true },
        { "1234567890", false }, { "-1", false }, { "+1", false }, { "1.5", false },
        { "12A", false }, { "", false }, { "١٢", false } };
    for (const Case& c : cases)
        EXPECT_EQ(Adif3Writer::isWholeNumber(QString::fromUtf8(c.serial)), c.whole) << c.serial;
}

TEST(Adif3Writer, ACountyIsACountyCodeOnlyInTheStateCommaNameForm)
{
    struct Case
    {
        const char* county;
        bool code;
    };
    // The state may be in small letters but has to exist: ak passes, XX does not. A blank after
    // the comma, an empty name or a digit as the name is refused. In the case before the last, the
    // name starts with a Cyrillic letter that looks like a Latin M, so the check has to go by
    // character and not by look.
    const Case cases[] = { { "MA,Middlesex", true }, { "ak,Kenai Peninsula", true },
        { "NY,St. Lawrence", true }, { "MD,Prince George's", true }, { "MA, Middlesex", false },
        { "XX,Middlesex", false }, { "MA,", false }, { "MA,1", false }, { "TL-01", false },
        { "Тула", false }, { "MA,Мiddlesex", false }, { "Middlesex", false } };
    for (const Case& c : cases)
        EXPECT_EQ(Adif3Writer::isCountyCode(QString::fromUtf8(c.county)), c.code) << c.county;
}

TEST(Adif3Writer, CreationTimeFollowsSourceDateEpoch)
{
    // 1714826096 seconds after the start of 1970 is 2024-05-04 12:34:56 UTC: 19847 whole days and
    // 45296 seconds.
    qputenv("SOURCE_DATE_EPOCH", "1714826096");
    EXPECT_EQ(
        Adif3Writer::creationTime(), QDateTime(QDate(2024, 5, 4), QTime(12, 34, 56), Qt::UTC));
    // The variable belongs to the whole process. It has to go before the second half, which
    // expects the clock's time, and before later tests run.
    qunsetenv("SOURCE_DATE_EPOCH");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The two times are read one after the other, so a few seconds between them are allowed, in
    // either direction.
    EXPECT_LE(std::abs(Adif3Writer::creationTime().secsTo(now)), 5);
}

TEST(AdifModes, LogModesAreWrittenAsModeAndSubmode)
{
    struct Case
    {
        const char* log;
        const char* mode;
        // Empty where the mode alone says everything, as for CW.
        const char* submode;
    };
    // A log mode that ADIF files under a wider one comes out as a pair, such as FT4 as MFSK with
    // submode FT4. FT8 is a mode of its own and has no submode. Small letters are taken as well:
    // ft8 gives FT8.
    const Case cases[] = { { "CW", "CW", "" }, { "SSB", "SSB", "" }, { "PSK31", "PSK", "PSK31" },
        { "JT65A", "JT65", "JT65A" }, { "ASCI", "RTTY", "ASCI" }, { "PCW", "CW", "PCW" },
        { "AMTORFEC", "TOR", "AMTORFEC" }, { "OLIVIA", "OLIVIA", "" }, { "FT4", "MFSK", "FT4" },
        { "ft8", "FT8", "" }, { "THRBX", "THRB", "THRBX" } };
    for (const Case& c : cases) {
        const std::optional<AdifModes::Mode> m = AdifModes::ofLogMode(QString::fromLatin1(c.log));
        // Stops before an empty optional is dereferenced below.
        ASSERT_TRUE(m) << c.log;
        EXPECT_EQ(m->mode, QLatin1StringView(c.mode)) << c.log;
        EXPECT_EQ(m->submode, QLatin1StringView(c.submode)) << c.log;
    }
    EXPECT_FALSE(AdifModes::ofLogMode(u"XYZ"));
    EXPECT_FALSE(AdifModes::ofLogMode(u""));
}

TEST(AdifModes, AnAdifModeAndSubmodeGiveTheLogsMode)
{
    struct Case
    {
        const char* mode;
        const char* submode;
        const char* log; // nullptr: not a mode the log takes
    };
    // A submode decides only if it belongs to the mode beside it: PSK with PSK31 gives PSK31, but
    // CW with PSK31 stays CW and an unknown submode leaves PSK. A submode written in the mode's
    // place is still understood, so USB gives SSB and PSK31 gives PSK31. Without a mode the
    // submode is not enough.
    const Case cases[]
        = { { "CW", "", "CW" }, { "cw", "", "CW" }, { "SSB", "USB", "SSB" }, { "SSB", "", "SSB" },
              { "USB", "", "SSB" }, { "PSK", "PSK31", "PSK31" }, { "psk", "psk63", "PSK63" },
              { "PSK", "", "PSK" }, { "PSK31", "", "PSK31" }, { "MFSK", "FT4", "FT4" },
              { "FT8", "", "FT8" }, { "CW", "PSK31", "CW" }, { "PSK", "NOSUCH", "PSK" },
              { "NOSUCH", "", nullptr }, { "", "", nullptr }, { "", "PSK31", nullptr } };
    for (const Case& c : cases) {
        const std::optional<QString> log
            = AdifModes::logModeOf(QString::fromLatin1(c.mode), QString::fromLatin1(c.submode));
        if (c.log)
            EXPECT_EQ(log, QString::fromLatin1(c.log)) << c.mode << " " << c.submode;
        else
            EXPECT_FALSE(log) << c.mode << " " << c.submode;
    }
}

TEST(AdifBands, LabelsNamesAndFrequenciesMeet)
{
    // The log's labels are in megahertz and ADIF's names in wavelengths, so label 10 is the 30
    // metre band and not 10 metres.
    EXPECT_EQ(AdifBands::nameOfLabel(u"144"), QStringLiteral("2M"));
    EXPECT_EQ(AdifBands::nameOfLabel(u"10"), QStringLiteral("30M"));
    EXPECT_EQ(AdifBands::nameOfLabel(u"433"), QStringLiteral("70CM"));
    EXPECT_EQ(AdifBands::nameOfLabel(u"1296"), QStringLiteral("23CM"));
    EXPECT_EQ(AdifBands::nameOfLabel(u"1000"), QString());
    EXPECT_EQ(AdifBands::nameOfLabel(u""), QString());

    EXPECT_EQ(AdifBands::labelOfName(u"20m"), QStringLiteral("14"));
    // Not the way back of the case above: labels 433 and 430 both stand for this band, and the
    // name leads to 430.
    EXPECT_EQ(AdifBands::labelOfName(u"70CM"), QStringLiteral("430"));
    EXPECT_EQ(AdifBands::labelOfName(u"1.25m"), QStringLiteral("220"));
    EXPECT_FALSE(AdifBands::labelOfName(u"630M")) << "a band the log has no label for";
    EXPECT_FALSE(AdifBands::labelOfName(u"21M"));

    struct Case
    {
        const char* mhz;
        const char* label; // nullptr: none
    };
    // A frequency inside a band gives the band's label and not its own digits: 432.2 gives 430 and
    // 1296.200 gives 1300. The edge belongs to the band, as 7 shows; 14.5 lies outside. The text
    // must be plain digits with at most one point, so a decimal comma, an exponent, a sign or a
    // lone point gives none.
    const Case cases[] = { { "14.025", "14" }, { "144.300", "144" }, { "7", "7" },
        { "10.1215", "10" }, { "432.2", "430" }, { "1296.200", "1300" }, { "0.1375", "0.136" },
        { "5.3515", "5.1" }, { "10368.1", "10000" }, { "14.5", nullptr }, { "0.475", nullptr },
        { "14,025", nullptr }, { "1e3", nullptr }, { "", nullptr }, { ".", nullptr },
        { "-14.0", nullptr }, { "14.0.1", nullptr } };
    for (const Case& c : cases) {
        const std::optional<QString> label
            = AdifBands::labelOfFrequency(QString::fromLatin1(c.mhz));
        if (c.label)
            EXPECT_EQ(label, QString::fromLatin1(c.label)) << c.mhz;
        else
            EXPECT_FALSE(label) << c.mhz;
    }
}

} // namespace
