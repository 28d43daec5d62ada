/*
 * Checks the ADIF import from bytes to finished records: what is accepted, what is refused and
 * with which words, which records repeat QSOs already in the log, and what survives a trip through
 * the program's own ADIF 3 export. The fixture holds a log document whose table each import is
 * made against, and reads either a fixture file or bytes put together in the test. Results are
 * flattened by line into one string per record, so that a wrong field shows up in the failure
 * message. The last two tests write records with adif3Of and read them back, so they depend on
 * writer and reader agreeing.
 */
#include "AdifImport.h"

#include "Adif3Writer.h"
#include "ByteSink.h"
#include "CodePage.h"
#include "ExportTestSupport.h"
#include "LoadingRules.h"
#include "LogDocument.h"
#include "MessageTexts.h"
#include "QsoSource.h"
#include "RegionalSettings.h"
#include "TableQsoSource.h"
#include "Transliteration.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts' names stand for themselves: the import's English words are used.
struct NameMessages : MessageTexts
{
    QString message(const QString& name) const override { return name; }
};

// Day first, with points between: typedLog spells its dates this way, so 04.05.2024 has to be read
// as the 4th of May.
RegionalSettings dayMonthYear()
{
    RegionalSettings rs;
    rs.dateOrder = RegionalSettings::DateOrder::DayMonthYear;
    rs.dateSeparator = u'.';
    rs.timeSeparator = u':';
    return rs;
}

QString adifFixture(const char* name)
{
    return QStringLiteral(SCRIBLOG_TEST_DATA "/adif/") + QString::fromLatin1(name);
}

class AdifImportTest : public ::testing::Test
{
protected:
    AdifImport::Result read(const char* fixture) const
    {
        // The import is made anew for each call on the table as it stands at that moment, so
        // records appended to the log beforehand are the ones that duplicates are looked for in.
        return AdifImport(log.table(), messages).read(adifFixture(fixture));
    }
    AdifImport::Result readBytes(const QByteArray& bytes) const
    {
        QBuffer buffer;
        // The data goes in before the buffer is opened, because QBuffer ignores setData while it
        // is open.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return AdifImport(log.table(), messages).read(buffer);
    }

    // "CALL date time band mode rst-sent serial-sent exch-sent rst-rcvd serial-rcvd exch-rcvd
    // locator county mycall" of a record, for short comparisons.
    static std::string line(const QsoRecord& r)
    {
        QStringList parts;
        // A record without a QSO date shows a dash here, so it cannot be mistaken for an empty
        // text field.
        parts << r.text(Field::Call)
              << (r.hasValue(Field::QsoDate)
                         ? r.dateTime(Field::QsoDate)->date().toString(Qt::ISODate) + u'T'
                             + r.dateTime(Field::QsoDate)->time().toString(u"HH:mm")
                         : QStringLiteral("-"));
        // Time is the text field, shown beside the time of day within QsoDate: if the two ever
        // disagree, the line shows it. Empty fields keep their bars, so each line has 14 parts and
        // a value in the wrong column does not go unnoticed.
        for (Field f : { Field::Time, Field::Band, Field::Mode, Field::RstSent, Field::NumberSent,
                 Field::NumberAddSent, Field::RstRcvd, Field::NumberRcvd, Field::NumberAddRcvd,
                 Field::GridSquare, Field::Cnty, Field::MyCall })
            parts << r.text(f);
        return parts.join(u'|').toStdString();
    }
    // Holds the imported records only, in the order of the result; refused ones have to be checked
    // through refused and refusals.
    static std::vector<std::string> lines(const AdifImport::Result& result)
    {
        std::vector<std::string> out;
        for (const AdifImport::Imported& r : result.records)
            out.push_back(line(r.qso));
        return out;
    }

    // Members are built in the order they are declared. The log is constructed from codePage and
    // rs, so it has to stay below them.
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs = dayMonthYear();
    NameMessages messages;
    LogDocument log { codePage, rs };
};

TEST_F(AdifImportTest, FilesInTheShapesOtherProgramsWriteImportAsMeant)
{
    struct Case
    {
        const char* fixture;
        // In the form that line gives, in the order of the file.
        std::vector<std::string> records;
        int refused;
    };
    // Bands are expected as the log's labels and not as the file's names or frequencies, so an FM
    // contact on 23 cm stands as 1300. Serials keep their leading zeros, 003 for one, since they
    // are text in the log.
    const Case cases[] = {
        { "lowercase_tags.adi",
            { "DL1AB|2024-05-04T12:01|12:01|14|SSB|59|5||57|17|MO|JO62||",
                "OK1XYZ|2024-05-04T12:03|12:03|144|CW||6|||003||||" },
            0 },
        { "freq_without_band.adi",
            { "UA3ABC|2024-05-04T14:00|14:00|14|CW|||||||||",
                "G4XYZ|2024-05-04T14:01|14:01|144|SSB|||||||||",
                "F5ABC|2024-05-04T14:02|14:02|1300|FM|||||||||",
                "I3ABC|2024-05-04T14:04|14:04|7|CW|||||||||" },
            1 },
        { "header_without_eoh.adi",
            { "SP9XYZ|2024-05-04T09:30|09:30|7|SSB|59|||59|||||",
                "HA5XYZ|2024-05-04T09:31|09:31|7|SSB|||||||||" },
            0 },
        { "utf8_text.adi",
            { "UA3ABC|2024-05-04T10:00|10:00|144|CW||||||Москва||Тула|",
                "SP9AB|2024-05-04T10:01|10:01|144|CW||||||||LODZ|" },
            0 },
        { "windows1251.adi", { "UA3ABC|2024-05-04T10:00|10:00|144|CW||||||||Тула|" }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const AdifImport::Result result = read(c.fixture);
        EXPECT_EQ(lines(result), c.records);
        EXPECT_EQ(result.refused, c.refused);
        // Each record of the file ends up either imported or refused: freq_without_band.adi has to
        // count 4 + 1 = 5.
        EXPECT_EQ(result.fileRecords, static_cast<int>(c.records.size()) + c.refused);
        // Joined into the message, so that an unexpected note can be read in the test's output.
        EXPECT_TRUE(result.notes.isEmpty()) << result.notes.join(u' ').toStdString();
    }
}

TEST_F(AdifImportTest, OurOwnAdif2FileComesBackWithItsSerialsAndExchanges)
{
    const AdifImport::Result result
        = AdifImport(log.table(), messages)
              .read(ExportTest::fixture(QStringLiteral("small_log.adi")));
    // The county was written as "????" by the ADIF 2 export; the third QSO has no date.
    EXPECT_EQ(lines(result),
        (std::vector<std::string> {
            "UA3ABC|2010-12-13T09:05|09:05|144|CW|599|001||599|012||KO85TS|????|RA3XYZ" }));
    // Stops here if the count is wrong, before the list is indexed.
    ASSERT_EQ(result.refused, 2);
    EXPECT_EQ(result.refusals[0].line, 8);
    EXPECT_EQ(result.refusals[0].reason, QStringLiteral("no band and no frequency"))
        << "BAND:0 stands for a band the ADIF 2 export could not name";
    EXPECT_EQ(result.refusals[1].reason, QStringLiteral("no date"));
}

TEST_F(AdifImportTest, RefusedRecordsAreCountedAndTheFirstFewListedWithLineAndReason)
{
    const AdifImport::Result result = read("refused.adi");
    EXPECT_EQ(result.fileRecords, 14);
    // 12 refused and 2 imported make up the 14 records of the file.
    EXPECT_EQ(result.refused, 12);
    ASSERT_EQ(result.records.size(), 2U);
    EXPECT_EQ(result.records[0].qso.text(Field::Call), QStringLiteral("GOOD1"));
    EXPECT_EQ(result.records[0].line, 3);
    EXPECT_EQ(result.records[1].line, 15);
    // The count goes on past the list: all 12 refusals are counted, but details are kept for the
    // first kListed. The table below and the closing line of the report follow from that limit and
    // have to change with it.
    ASSERT_EQ(result.refusals.size(), static_cast<std::size_t>(AdifImport::kListed));
    // Line, call and reason. The first has no call to show, which is itself the reason. 20240231
    // has eight digits but names a 31st of February, and 2460 has four but no such hour or minute,
    // so the form alone is not enough.
    const std::vector<std::tuple<int, QString, QString>> expected = {
        { 4, QString(), QStringLiteral("no call") },
        { 5, QStringLiteral("NODAT"), QStringLiteral("no date") },
        { 6, QStringLiteral("BADDT"), QStringLiteral("date '20240231' cannot be read") },
        { 7, QStringLiteral("NOTIM"), QStringLiteral("no time") },
        { 8, QStringLiteral("BADTM"), QStringLiteral("time '2460' cannot be read") },
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.refusals[i].line, std::get<0>(expected[i]));
        EXPECT_EQ(result.refusals[i].call, std::get<1>(expected[i]));
        EXPECT_EQ(result.refusals[i].reason, std::get<2>(expected[i]));
    }

    // The 2 is the number of records added, which the caller states; the import itself does not
    // add them. With five refusals listed out of 12, the last line has to say 7 more. A refusal
    // without a call leaves out the call and its comma.
    const QString report = AdifImport(log.table(), messages).report(result, 2, false);
    EXPECT_EQ(report.toStdString(),
        "2 of the file's 14 record(s) were added to the log.\n"
        "\n"
        "12 record(s) could not be imported:\n"
        "line 4: no call\n"
        "line 5: NODAT, no date\n"
        "line 6: BADDT, date '20240231' cannot be read\n"
        "line 7: NOTIM, no time\n"
        "line 8: BADTM, time '2460' cannot be read\n"
        "and 7 more");
}

TEST_F(AdifImportTest, EveryReasonARecordIsRefusedFor)
{
    struct Case
    {
        const char* fields;
        // The whole text expected, or nullptr where it is too long to spell out and only its start
        // and end are checked.
        const char* reason;
    };
    // Complete by itself, so whatever is refused below is refused because of the field put in
    // front of it.
    const char* good = "<CALL:5>K1ABC<QSO_DATE:8>20240504<TIME_ON:4>1200<BAND:2>2M<MODE:2>CW";
    // Several cases sit just past a limit: 1899-12-31 is one day before 1900, second 60 is one too
    // many, 255 bytes of county are one more than 254, and 21 letters of exchange one more than
    // 20. The band 630m does exist in ADIF, but the log has no label for it.
    const Case cases[] = {
        { "<BAND:3>20X", "band '20X' is not one of the log's bands" },
        { "<BAND:4>630m", "band '630m' is not one of the log's bands" },
        { "<QSO_DATE:8>18991231", "date '18991231' cannot be read" },
        { "<QSO_DATE:6>240504", "date '240504' cannot be read" },
        { "<TIME_ON:3>120", "time '120' cannot be read" },
        { "<TIME_ON:6>120060", "time '120060' cannot be read" },
        { "<MODE:4>WXYZ", "mode 'WXYZ' is not an ADIF mode" },
        { "<CNTY:255>", nullptr },
        { "<NOTES:40000>", "the value of <NOTES:40000> is longer than 32768 bytes" },
        { "<SRX_STRING:21>ABCDEFGHIJKLMNOPQRSTU",
            "NUMBER_ADD_RCVD 'ABCDEFGHIJKLMNOPQRSTU' is longer than the log's column takes (20 "
            "bytes)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The first of two fields of one name counts: the faulty one stands first.
        QByteArray fields(c.fields);
        // The tag promises 40000 bytes, and they have to be there: otherwise the value would
        // swallow the good fields after it and the reason would be another one.
        if (fields.startsWith("<NOTES:40000>"))
            fields += QByteArray(40000, 'n');
        // Same here: 255 bytes have to follow the tag of the county.
        if (fields.startsWith("<CNTY:255>"))
            fields += QByteArray(255, 'A');
        const AdifImport::Result result = readBytes("<EOH>" + fields + good + "<EOR>");
        // The reason quotes the value with its 255 letters, so the test looks at the words around
        // it.
        if (!c.reason) {
            EXPECT_EQ(result.refused, 1);
            EXPECT_TRUE(result.refusals.at(0).reason.startsWith(u"CNTY '"));
            EXPECT_TRUE(result.refusals.at(0).reason.endsWith(u"(254 bytes)"));
            continue;
        }
        ASSERT_EQ(result.refused, 1);
        EXPECT_EQ(result.refusals.at(0).reason.toStdString(), c.reason);
        // The call stands after the faulty field, so this also shows that the rest of the record
        // is still read and the refusal can name it.
        EXPECT_EQ(result.refusals.at(0).call, QStringLiteral("K1ABC"));
    }
}

TEST_F(AdifImportTest, DuplicatesOfTheLogAreMarkedAndLeftOutUnlessAsked)
{
    QsoRecord inLog;
    inLog.setText(Field::Call, QStringLiteral("UA3ABC"));
    inLog.setText(Field::Band, QStringLiteral("144"));
    inLog.setText(Field::Mode, QStringLiteral("CW"));
    inLog.setDateTime(Field::QsoDate, ExportTest::at(2024, 5, 4, 10, 2));
    // The empty record in front puts the QSO at index 1, so that the index kept in repeats and the
    // number 2 shown in the report can be told apart.
    ASSERT_TRUE(log.appendRecords({ QsoRecord(), inLog }));

    // Each record differs from the logged QSO of 10:02 on 2M in its own way: the first has another
    // mode, which does not matter; the second lies twelve minutes away; the third is only four
    // minutes away but on 70cm; the fourth has another call. The times run backwards in places,
    // for the checks of order below.
    const AdifImport::Result result
        = readBytes("<EOH>"
                    "<CALL:6>UA3ABC<QSO_DATE:8>20240504<TIME_ON:4>1005<BAND:2>2M<MODE:3>SSB<EOR>\n"
                    "<CALL:6>UA3ABC<QSO_DATE:8>20240504<TIME_ON:4>0950<BAND:2>2M<MODE:2>CW<EOR>\n"
                    "<CALL:6>ua3abc<QSO_DATE:8>20240504<TIME_ON:4>0958<BAND:4>70cm<MODE:2>CW<EOR>\n"
                    "<CALL:6>DL1ABC<QSO_DATE:8>20240504<TIME_ON:4>0900<BAND:2>2M<MODE:2>CW<EOR>\n");
    ASSERT_EQ(result.records.size(), 4U);
    // repeats is an index into the table, counted from 0; people are shown the number one higher.
    EXPECT_EQ(result.records[0].repeats, 1) << "three minutes after QSO 2 of the log";
    EXPECT_FALSE(result.records[1].repeats) << "twelve minutes before";
    EXPECT_FALSE(result.records[2].repeats) << "another band";
    EXPECT_EQ(result.duplicates(), 1);
    // 10:05 is followed by 09:50, so the file is not in order of time.
    EXPECT_FALSE(result.inTimeOrder());

    // Call and time are enough to tell the four records apart. The call sent as ua3abc is expected
    // in capitals.
    auto calls = [](const std::vector<QsoRecord>& records) {
        QStringList out;
        for (const QsoRecord& r : records)
            out << r.text(Field::Call) + u' ' + r.text(Field::Time);
        return out.join(u", ").toStdString();
    };
    using Order = AdifImport::Order;
    // The last argument says whether duplicates are wanted. Without them the record of 10:05 is
    // missing in both orders; with them it takes its place at the end by time.
    EXPECT_EQ(calls(AdifImport::chosen(result, Order::File, false)),
        "UA3ABC 09:50, UA3ABC 09:58, DL1ABC 09:00");
    EXPECT_EQ(calls(AdifImport::chosen(result, Order::Time, false)),
        "DL1ABC 09:00, UA3ABC 09:50, UA3ABC 09:58");
    EXPECT_EQ(calls(AdifImport::chosen(result, Order::Time, true)),
        "DL1ABC 09:00, UA3ABC 09:50, UA3ABC 09:58, UA3ABC 10:05");

    // Three added and one left out account for the four records. The duplicate is listed with its
    // line in the file and with the number of the QSO it repeats.
    EXPECT_EQ(AdifImport(log.table(), messages).report(result, 3, false).toStdString(),
        "3 of the file's 4 record(s) were added to the log.\n"
        "\n"
        "1 record(s) repeat QSOs of the log (same call and band within 5 minutes) and were not "
        "added:\n"
        "line 1: UA3ABC on band 144 at 2024-05-04 10:05, QSO 2 of the log");
}

// Records as the log holds them after typing: every text field has a value, the QSO date is
// computed from date and time by the rules a loaded record passes.
std::vector<QsoRecord> typedLog(const RegionalSettings& rs)
{
    struct Qso
    {
        const char* call;
        const char* date;
        const char* time;
        const char* band;
        const char* mode;
        const char* rstSent;
        const char* serialSent;
        const char* exchangeSent;
        const char* rstRcvd;
        const char* serialRcvd;
        const char* exchangeRcvd;
        const char* locator;
        const char* county;
        const char* myCall;
    };
    // Chosen to come back unchanged. The texts are ASCII and in capitals, as the import gives
    // them, and 70 cm is spelled 430, because that is the label its name leads back to. The edges
    // are here on purpose: 00:00 and 23:59, the turn of the year, serials with letters, a serial
    // of 0, and MO in the place of a received number.
    const Qso qsos[] = {
        { "UA3ABC", "04.05.2024", "09:05", "144", "CW", "599", "001", "", "599", "012", "",
            "KO85TS", "", "RA3XYZ" },
        { "K1ABC", "04.05.2024", "23:59", "14", "SSB", "59", "002", "MO", "57", "1234", "MA",
            "FN42", "MA,MIDDLESEX", "" },
        { "DL1ABC/P", "05.05.2024", "00:00", "1.8", "PSK31", "", "003A", "", "", "MO", "", "",
            "TL-01", "" },
        { "OK1XYZ", "05.05.2024", "12:30", "1300", "JT65A", "", "12A", "KA", "", "7", "MO", "", "",
            "" },
        { "G4XYZ", "31.12.2023", "18:00", "10", "FT8", "-10", "", "", "-12", "", "", "IO91", "",
            "" },
        { "SP9ABC", "01.01.2024", "00:01", "430", "FM", "59", "0", "", "59", "99999", "", "KN09AA",
            "", "" },
    };
    WorkingTable table;
    table.setRegionalSettings(&rs);
    NameMessages messages;
    LoadingRules rules(messages);
    // The rules have to be in place before the first post: they compute the QSO date from the Date
    // and Time texts.
    table.setEvents(&rules);
    for (const Qso& q : qsos) {
        // EXPECT_ and not ASSERT_: a failed ASSERT_ returns without a value, which a function
        // returning a vector does not allow. The caller checks the number of records instead.
        EXPECT_TRUE(table.append());
        const std::pair<Field, const char*> texts[]
            = { { Field::Call, q.call }, { Field::Time, q.time }, { Field::Band, q.band },
                  { Field::Mode, q.mode }, { Field::RstSent, q.rstSent },
                  { Field::NumberSent, q.serialSent }, { Field::NumberAddSent, q.exchangeSent },
                  { Field::RstRcvd, q.rstRcvd }, { Field::NumberRcvd, q.serialRcvd },
                  { Field::NumberAddRcvd, q.exchangeRcvd }, { Field::GridSquare, q.locator },
                  { Field::Cnty, q.county }, { Field::MyCall, q.myCall } };
        // Empty texts are set as well, so that the field holds an empty value and is not missing;
        // the comparison of whole records depends on it.
        for (const auto& [field, text] : texts)
            table.setText(field, QString::fromLatin1(text));
        table.setText(Field::Date, QString::fromLatin1(q.date));
        // The record is complete only after post; if the rules turn it down, their reason goes
        // into the message.
        EXPECT_TRUE(table.post()) << rules.refusal().toStdString();
    }
    return table.takeRecords();
}

// The station's call and locator are set for the whole file, though some records have no MyCall of
// their own. Reading them back must leave MyCall empty there and not fill in RA3XYZ from the
// station's tag.
QByteArray adif3Of(const std::vector<QsoRecord>& records)
{
    Adif3Options options;
    options.stationCall = QStringLiteral("RA3XYZ");
    options.stationLocator = QStringLiteral("KO85TS");
    options.contestId = QStringLiteral("CQ-WPX-CW");
    options.programVersion = QStringLiteral("0.1");
    options.created = QDateTime(QDate(2024, 5, 6), QTime(8, 0), Qt::UTC);
    ByteArraySink sink;
    Adif3Writer::write(sink, SpanQsoSource(records), options);
    return sink.bytes();
}

TEST_F(AdifImportTest, OurAdif3ReadBackGivesTheSameLog)
{
    const std::vector<QsoRecord> typed = typedLog(rs);
    // Makes sure that typedLog kept all six, since a shorter list would still compare equal with
    // its own copy.
    ASSERT_EQ(typed.size(), 6U);
    const AdifImport::Result result = readBytes(adif3Of(typed));
    EXPECT_EQ(result.refused, 0);
    ASSERT_EQ(result.records.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(typed[i].text(Field::Call).toStdString());
        // Checked before the whole record because a difference between two lines can be read,
        // field by field.
        EXPECT_EQ(line(result.records[i].qso), line(typed[i]));
        // Every field, the identifier aside, as the log held it.
        QsoRecord expected = typed[i];
        // Covers what line leaves out, such as the Date field and the seconds of the QSO date.
        EXPECT_TRUE(result.records[i].qso == expected);
    }
}

TEST_F(AdifImportTest, AThousandQsoLogComesBackFromItsAdif3AsItsAsciiForm)
{
    log.open(QStringLiteral(SCRIBLOG_TEST_DATA "/export/golden/generated_mixed.csv"), messages);
    const WorkingTable& original = log.table();
    ASSERT_EQ(original.recordCount(), 1000);
    // The records are copied out of the table for the writer and for the comparison at the end.
    std::vector<QsoRecord> records;
    for (int i = 0; i < original.recordCount(); ++i)
        records.push_back(original.record(i));

    // The import is made on an empty document, so that the records are not set against the very
    // log they came from.
    LogDocument empty(codePage, rs);
    QByteArray bytes = adif3Of(records);
    // The buffer works on bytes itself and holds no copy, so bytes has to live as long as the
    // buffer does.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const AdifImport::Result result = AdifImport(empty.table(), messages).read(buffer);
    EXPECT_EQ(result.refused, 0);
    ASSERT_EQ(result.records.size(), records.size());
    int transliterated = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QsoRecord& before = records[i];
        const QsoRecord& after = result.records[i].qso;
        for (const FieldDef& def : QsoFields::all()) {
            // The other types are left to the two date comparisons after this loop.
            if (def.type != FieldType::Text)
                continue;
            // Works out what a value looks like after the trip: trimmed, in Latin letters, then in
            // capitals. A value such as Жуковский would become Zhukovskii and then ZHUKOVSKII.
            // Text that is ASCII already skips the middle step and is not counted.
            const QString text = before.text(def.field).trimmed();
            QString expected
                = Transliteration::isAscii(text) ? text : Transliteration::toAscii(text);
            if (expected != text)
                ++transliterated;
            expected = expected.toUpper();
            // ASSERT_ ends the test at the first wrong value; one fault in the rules could
            // otherwise repeat for a thousand records.
            ASSERT_EQ(after.text(def.field), expected) << "record " << i + 1 << ", " << def.name;
        }
        ASSERT_EQ(after.dateTime(Field::QsoDate), before.dateTime(Field::QsoDate)) << i + 1;
        ASSERT_EQ(after.dateTime(Field::Date), before.dateTime(Field::Date)) << i + 1;
    }
    // With a log of pure ASCII the loop would pass without trying a single transliteration.
    EXPECT_GT(transliterated, 0) << "the log holds Cyrillic, which ADI cannot";
}

} // namespace
