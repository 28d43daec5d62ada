/*
 * Checks how the ADI reader splits a stream of bytes into a header, records and problems, one
 * next() at a time. Well-formed and faulty inputs are tables of cases, run by two parameterized
 * tests; readAll drains the reader and fieldsOf turns fields into short strings to compare. A
 * fault belongs to its record and must leave the records around it intact, while a problem
 * concerns the file as a whole. The last test feeds a device that makes up its data while it is
 * read, to show that the reader does not run far ahead of the records it returns.
 */
#include "AdifReader.h"

#include "ExportTestSupport.h"

#include <QBuffer>

#include <cstring>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = AdifProblem::Kind;

// What one pass over an input yields, kept after the reader and its buffer are gone.
struct Read
{
    std::vector<AdifRecord> records;
    std::vector<AdifField> header;
    std::vector<AdifProblem> problems;
};

Read readAll(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    AdifReader reader(buffer);
    Read read;
    while (std::optional<AdifRecord> r = reader.next())
        read.records.push_back(std::move(*r));
    // Header and problems are fetched after the last record, since a problem can turn up anywhere
    // in the file, such as an <EOH> between two records.
    read.header = reader.header();
    read.problems = reader.problems();
    return read;
}

// "NAME=value NAME=value" of a record or a header, for short comparisons.
std::string fieldsOf(const std::vector<AdifField>& fields)
{
    std::string out;
    for (const AdifField& f : fields) {
        if (!out.empty())
            out += ' ';
        // An empty value still shows its name, as in CALL=, so a field of length 0 differs from
        // one that is missing.
        out += f.name.toStdString() + '=' + f.value.toStdString();
    }
    return out;
}

// One input and what it should give. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits and underscores.
struct Shape
{
    const char* name;
    QByteArray bytes;
    std::string header;
    std::vector<std::string> records;
    std::vector<int> lines;
};

// GoogleTest finds this by the type's namespace and prints the name; otherwise a failure would
// show the raw contents of the struct.
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

class AdifShapes : public ::testing::TestWithParam<Shape>
{
};

TEST_P(AdifShapes, ReadAsTheyAreMeant)
{
    const Shape& s = GetParam();
    const Read read = readAll(s.bytes);
    EXPECT_EQ(fieldsOf(read.header), s.header);
    std::vector<std::string> records;
    std::vector<int> lines;
    for (const AdifRecord& r : read.records) {
        // A fault would also spoil the comparison below, but here the message names the line.
        EXPECT_FALSE(r.fault) << "line " << r.line;
        records.push_back(fieldsOf(r.fields));
        lines.push_back(r.line);
    }
    EXPECT_EQ(records, s.records);
    EXPECT_EQ(lines, s.lines);
    EXPECT_TRUE(read.problems.empty());
}

INSTANTIATE_TEST_SUITE_P(AdifReader,
    AdifShapes,
    ::testing::Values(
        Shape { "header_text_fields_and_eoh",
            "# Scriblog Ver 1.0\r\n\r\n<PROGRAMID:8>Scriblog\r\n<ADIF_VER:4>2.00\r\n<EOH>\r\n"
            "<CALL:6>UA3ABC<BAND:2>2M<EOR>\r\n<CALL:5>DL1AB<BAND:3>20M<EOR>\r\n",
            "PROGRAMID=Scriblog ADIF_VER=2.00", { "CALL=UA3ABC BAND=2M", "CALL=DL1AB BAND=20M" },
            { 6, 7 } },
        Shape { "small_letters_and_type_letters",
            "<adif_ver:5>3.1.4<eoh>\n<call:6>ua3abc<Qso_Date:8:D>20240504\n<freq:7:N>144.300"
            "<eor>\n",
            "ADIF_VER=3.1.4", { "CALL=ua3abc QSO_DATE=20240504 FREQ=144.300" }, { 2 } },
        Shape { "no_header", "<CALL:4>K1AB<EOR><CALL:4>K2CD<EOR>", "", { "CALL=K1AB", "CALL=K2CD" },
            { 1, 1 } },
        Shape { "header_without_eoh",
            "Exported by a phone logger\n<ADIF_VER:5>3.1.0\n<PROGRAMID:5>Phone\n"
            "<CALL:6>OK1XYZ<MODE:2>CW<EOR>\n<CALL:6>OK2XYZ<MODE:2>CW<EOR>\n",
            "ADIF_VER=3.1.0 PROGRAMID=Phone", { "CALL=OK1XYZ MODE=CW", "CALL=OK2XYZ MODE=CW" },
            { 4, 5 } },
        Shape { "lengths_count_bytes_of_utf8_text",
            "<EOH><CNTY:12>\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0<CALL:3>R3A<EOR>", "",
            { "CNTY=\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 CALL=R3A" }, { 1 } },
        Shape { "a_value_holding_tags_and_line_breaks_is_taken_by_its_length",
            "<EOH>\n<COMMENT:12><EOR>\n<a:1>x<CALL:4>K1AB<EOR>\n<CALL:4>K3EF<EOR>", "",
            { "COMMENT=<EOR>\n<a:1>x CALL=K1AB", "CALL=K3EF" }, { 2, 4 } },
        Shape { "stray_signs_and_empty_records_between_records",
            "text < with > signs <EOH>\n<EOR>< CALL:4>junk<CALL:0><CALL:4>K1AB<EOR>", "",
            { "CALL= CALL=K1AB" }, { 2 } },
        Shape { "byte_order_mark", "\xEF\xBB\xBF<CALL:4>K1AB<EOR>", "", { "CALL=K1AB" }, { 1 } }),
    [](const auto& info) { return std::string(info.param.name); });

// An input whose second record is spoiled; line and tag say where the reader has to place the
// fault.
struct Fault
{
    const char* name;
    QByteArray bytes;
    Kind kind;
    int line;
    const char* tag;
    // The fields the faulty record still holds.
    std::string fields;
};

void PrintTo(const Fault& f, std::ostream* out) { *out << f.name; }

class AdifFaults : public ::testing::TestWithParam<Fault>
{
};

TEST_P(AdifFaults, SpoilTheirRecordOnlyAndNameTheLine)
{
    const Fault& f = GetParam();
    const Read read = readAll("<EOH>\n<CALL:4>GOOD<EOR>\n" + f.bytes
        + (f.bytes.endsWith("<EOR>") ? "\n<CALL:5>AFTER<EOR>" : ""));
    // A good record and the faulty one have to be there before they are looked at by index.
    ASSERT_GE(read.records.size(), 2U);
    EXPECT_FALSE(read.records.front().fault);
    const AdifRecord& bad = read.records[1];
    ASSERT_TRUE(bad.fault);
    EXPECT_EQ(bad.fault->kind, f.kind);
    EXPECT_EQ(bad.fault->line, f.line);
    EXPECT_EQ(bad.fault->tag.toStdString(), f.tag);
    EXPECT_EQ(fieldsOf(bad.fields), f.fields);
    if (f.bytes.endsWith("<EOR>")) {
        ASSERT_EQ(read.records.size(), 3U) << "reading goes on after the record";
        EXPECT_EQ(fieldsOf(read.records[2].fields), "CALL=AFTER");
    }
}

// A length the reader cannot take as a number counts as no length, and that includes one of 14
// digits. The 40000 is a number but too large for a value: the reader skips that many bytes and
// still finds CALL behind them. The 20000 is within the limit, so there the end of the file is
// what stops it. Without <EOR> the fields are kept, and the fault has no tag to name.
INSTANTIATE_TEST_SUITE_P(AdifReader,
    AdifFaults,
    ::testing::Values(Fault { "tag_without_length", "<CALL>K1AB<MODE:2>CW<EOR>", Kind::NoLength, 3,
                          "<CALL>", "MODE=CW" },
        Fault { "length_that_is_no_number", "<MODE:2>CW\n<CALL:x4>K1AB<EOR>", Kind::NoLength, 4,
            "<CALL:x4>", "MODE=CW" },
        Fault { "length_beyond_what_the_reader_takes", "<MODE:2>CW<CALL:99999999999999>K1AB<EOR>",
            Kind::NoLength, 3, "<CALL:99999999999999>", "MODE=CW" },
        Fault { "value_longer_than_the_reader_takes",
            "<MODE:2>CW<NOTES:40000>" + QByteArray(40000, 'x') + "<CALL:4>K1AB<EOR>",
            Kind::ValueTooLong, 3, "<NOTES:40000>", "MODE=CW CALL=K1AB" },
        Fault { "end_inside_a_value", "<MODE:2>CW\n<CALL:10>K1AB", Kind::EndInValue, 4, "<CALL:10>",
            "MODE=CW" },
        Fault { "a_length_past_the_end_of_the_file", "<MODE:2>CW<NOTES:20000>abc", Kind::EndInValue,
            3, "<NOTES:20000>", "MODE=CW" },
        Fault { "end_without_eor", "<CALL:4>K1AB<MODE:2>CW\n", Kind::NoEndOfRecord, 3, "",
            "CALL=K1AB MODE=CW" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdifReader, TooManyFieldsInOneRecordAreCutAtTheLimit)
{
    QByteArray bytes = "<EOH>";
    // Ten fields more than the limit, each complete in itself, so that their number is the only
    // fault.
    for (int i = 0; i < AdifReader::kMaxFields + 10; ++i)
        bytes += "<APP_X_" + QByteArray::number(i) + ":1>v";
    bytes += "<EOR><CALL:4>K1AB<EOR>";
    const Read read = readAll(bytes);
    ASSERT_EQ(read.records.size(), 2U);
    EXPECT_EQ(read.records[0].fields.size(), static_cast<std::size_t>(AdifReader::kMaxFields));
    ASSERT_TRUE(read.records[0].fault);
    EXPECT_EQ(read.records[0].fault->kind, Kind::TooManyFields);
    // The fields over the limit are still read past up to <EOR>, so the next record starts where
    // it should.
    EXPECT_FALSE(read.records[1].fault);
}

TEST(AdifReader, AHeaderEndAfterRecordsIsPassedOverAndNoted)
{
    // The first record is taken as data without a header, so this <EOH> comes too late to end one.
    // It is noted as a problem of the file and spoils neither neighbour.
    const Read read = readAll("<CALL:4>K1AB<EOR>\n<EOH>\n<CALL:4>K2CD<EOR>");
    ASSERT_EQ(read.records.size(), 2U);
    EXPECT_EQ(fieldsOf(read.records[1].fields), "CALL=K2CD");
    ASSERT_EQ(read.problems.size(), 1U);
    EXPECT_EQ(read.problems[0].kind, Kind::LateHeaderEnd);
    EXPECT_EQ(read.problems[0].line, 2);
}

TEST(AdifReader, AnXmlFileGivesNoRecordsAndSaysWhy)
{
    // The blanks in front matter: the XML declaration has to be recognized even if it is not the
    // very first byte.
    const Read read = readAll("  <?xml version=\"1.0\"?>\n<ADX><RECORDS><RECORD><CALL>K1AB</CALL>"
                              "</RECORD></RECORDS></ADX>");
    EXPECT_TRUE(read.records.empty());
    ASSERT_EQ(read.problems.size(), 1U);
    EXPECT_EQ(read.problems[0].kind, Kind::Xml);
}

// Serves a long ADI file made up as it is read, and notes how much of it was read.
class GeneratedAdif : public QIODevice
{
public:
    explicit GeneratedAdif(int records)
        : m_records(records)
    {
    }
    qint64 served() const { return m_served; }
    // Declares a stream without random access, so the reader cannot go back or ask for the length
    // of the file.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 given = 0;
        while (given < maxSize) {
            // Makes the next record only when the last one is used up. The check for the end
            // stands inside, so the rest of the final record is still handed out.
            if (m_pending.isEmpty()) {
                if (m_made == m_records)
                    break;
                // Values of lengths that do not divide the block size, so that values and
                // tags stand across the blocks' borders.
                const QByteArray call = "CALL" + QByteArray::number(m_made);
                // Lengths run from 0 to 96 and start over; the test works out the same remainder
                // to know what to expect.
                const QByteArray notes(m_made % 97, 'n');
                m_pending = "<CALL:" + QByteArray::number(call.size()) + ">" + call
                    + "<NOTES:" + QByteArray::number(notes.size()) + ">" + notes + "<EOR>\r\n";
                ++m_made;
            }
            const qint64 take = std::min<qint64>(maxSize - given, m_pending.size());
            std::memcpy(data + given, m_pending.constData(), static_cast<std::size_t>(take));
            // What did not fit stays for the next call, so a record may be split at any byte.
            m_pending.remove(0, take);
            given += take;
        }
        // Counts what was handed to QIODevice, whose own read buffer may hold some of it before
        // the reader asks, so this can run ahead of the reader itself.
        m_served += given;
        return given;
    }
    // QIODevice demands this function; -1 reports an error to anyone who writes.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    int m_records;
    int m_made = 0;
    QByteArray m_pending;
    qint64 m_served = 0;
};

TEST(AdifReader, RecordsComeOutAsAStreamWithoutTheWholeFileInMemory)
{
    constexpr int kRecords = 60000; // about 4.5 MB
    GeneratedAdif device(kRecords);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    AdifReader reader(device);
    int count = 0;
    qint64 mostAhead = 0;
    qint64 bytesRead = 0;
    while (std::optional<AdifRecord> r = reader.next()) {
        ASSERT_FALSE(r->fault) << "record " << count;
        ASSERT_EQ(*r->value("CALL"), "CALL" + QByteArray::number(count));
        ASSERT_EQ(r->value("NOTES")->size(), count % 97);
        ASSERT_EQ(r->line, count + 1);
        const QByteArray& call = *r->value("CALL");
        const QByteArray& notes = *r->value("NOTES");
        // Adds up the record's size as readData wrote it: 22 bytes of tag text and line end, plus
        // both lengths and both values. Record 10 is 22 + 1 + 6 + 2 + 10 = 41 bytes. A change to
        // the text made there has to change the 22.
        bytesRead += 22 + QByteArray::number(call.size()).size() + call.size()
            + QByteArray::number(notes.size()).size() + notes.size();
        // Measured after each record, so the largest lead at any moment counts and not just the
        // one at the end.
        mostAhead = std::max(mostAhead, device.served() - bytesRead);
        ++count;
    }
    EXPECT_EQ(count, kRecords);
    // Gives the limit below its meaning: a reader that took in the whole file first would be
    // millions of bytes ahead at the first record.
    EXPECT_GT(device.served(), 4'000'000);
    // The reader is never more than a block or two ahead of the record it hands out.
    EXPECT_LT(mostAhead, 200'000);
}

} // namespace
