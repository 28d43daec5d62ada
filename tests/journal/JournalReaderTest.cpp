/*
 * Builds journals in memory with JournalCodec, reads them back with JournalReader and checks the
 * records, the entry count and the bytes dropped at the end. sample supplies the common journal
 * together with the end offset of each entry and the calls the log holds after it. The torn-end
 * tests cut or pad those bytes, while the damage table alters or extends them and expects an
 * AppError that names the entry. The last tests cover snapshots, journal files kept on disk and
 * the checksum itself.
 */
#include "JournalReader.h"

#include "AppError.h"
#include "CaseName.h"
#include "JournalCodec.h"
#include "JournalTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace JournalTest;
using JournalCodec::EntryType;

// Besides the call, which tells records apart, it sets Cyrillic text, a date and an integer, so
// comparing whole records exercises several kinds of field.
QsoRecord qso(const char* call)
{
    QsoRecord r;
    r.setText(Field::Call, QString::fromLatin1(call));
    r.setText(Field::Cnty, QStringLiteral("Москва"));
    r.setDateTime(Field::Date, DateTime::fromDate(QDate(2012, 5, 19)));
    r.setInteger(Field::Id, 7);
    return r;
}

// Serves journals whose base names no file, and fails the test if it is called with a file name.
// The snapshot tests pass it too although their journals do name a file, so they also show that
// the loader is not asked for that file.
JournalReader::BaseLoader noFile = [](const JournalCodec::BaseInfo& base) {
    EXPECT_TRUE(base.fileName.isEmpty());
    return std::vector<QsoRecord>();
};

// A journal of a new log: three posts, an edit and a delete, and where each entry ends.
struct Journal
{
    QByteArray bytes;
    // Offset just past each entry: entry e runs from ends[e - 1] to ends[e], and entry 0 starts
    // right after the mark.
    std::vector<qsizetype> ends;
    // The calls in log order once the entry with the same index has been applied.
    std::vector<QStringList> callsAfter;

    void add(QByteArrayView payload, QStringList calls)
    {
        JournalCodec::appendEntry(bytes, payload);
        ends.push_back(bytes.size());
        callsAfter.push_back(std::move(calls));
    }
};

Journal sample()
{
    Journal j;
    j.bytes = QByteArray(JournalCodec::kMark.data(), JournalCodec::kMark.size());
    // The base entry comes first and changes nothing, so entry 0 leaves an empty log.
    j.add(JournalCodec::basePayload({}), {});
    j.add(JournalCodec::recordPayload(EntryType::Inserted, 0, qso("UA3AAA")), { "UA3AAA" });
    j.add(
        JournalCodec::recordPayload(EntryType::Inserted, 1, qso("DL1ABC")), { "UA3AAA", "DL1ABC" });
    // Indexes are positions at the time of the change: inserting at 0 moves the two earlier
    // records down, so the next entry finds DL1ABC at 2.
    j.add(JournalCodec::recordPayload(EntryType::Inserted, 0, qso("OK1XYZ")),
        { "OK1XYZ", "UA3AAA", "DL1ABC" });
    j.add(JournalCodec::recordPayload(EntryType::Replaced, 2, qso("DL2XX")),
        { "OK1XYZ", "UA3AAA", "DL2XX" });
    // Both indexes count in the log before the deletion: taking 0 and 2 from OK1XYZ, UA3AAA, DL2XX
    // leaves UA3AAA.
    j.add(JournalCodec::deletedPayload({ 0, 2 }), { "UA3AAA" });
    return j;
}

TEST(JournalReader, ReadsEveryEntryOfAWholeJournal)
{
    const Journal j = sample();
    const JournalReader::Result r = JournalReader::read(j.bytes, noFile);
    EXPECT_TRUE(r.hasChanges);
    // The base entry counts too: one base and five changes.
    EXPECT_EQ(r.entries, 6);
    EXPECT_EQ(r.tornBytes, 0);
    ASSERT_EQ(calls(r.records), QStringList({ "UA3AAA" }));
    EXPECT_TRUE(r.records[0] == qso("UA3AAA")) << "every field comes back";
}

// A kill can stop the last write after any byte: every cut gives the entries before it, whole.
TEST(JournalReader, ATornLastEntryIsDroppedAndNothingBeforeIt)
{
    const Journal j = sample();
    qsizetype entryStart = JournalCodec::kMark.size();
    for (std::size_t e = 0; e < j.ends.size(); ++e) {
        // The first cut falls exactly between two entries, where nothing is torn and tornBytes
        // must be 0.
        for (qsizetype cut = entryStart; cut < j.ends[e]; ++cut) {
            SCOPED_TRACE("entry " + std::to_string(e) + " cut at " + std::to_string(cut));
            const JournalReader::Result r = JournalReader::read(j.bytes.first(cut), noFile);
            EXPECT_EQ(r.entries, static_cast<int>(e));
            EXPECT_EQ(r.tornBytes, cut - entryStart);
            EXPECT_EQ(calls(r.records), e == 0 ? QStringList() : j.callsAfter[e - 1]);
            // With e at 1 only the base entry is whole, which is no change yet; from 2 on at least
            // one insert is.
            EXPECT_EQ(r.hasChanges, e > 1);
        }
        entryStart = j.ends[e];
    }
    // A cut inside the mark itself.
    EXPECT_FALSE(JournalReader::read(j.bytes.first(3), noFile).hasChanges);
}

TEST(JournalReader, ZerosLeftByAPowerCutEndTheJournalLikeATornEntry)
{
    const Journal j = sample();
    // The checksum of no bytes is 0, so a zero length followed by a zero checksum would match. The
    // reader has to take the zeros as the end and not count them as empty entries.
    const JournalReader::Result r = JournalReader::read(j.bytes + QByteArray(40, '\0'), noFile);
    EXPECT_EQ(r.entries, 6);
    EXPECT_EQ(r.tornBytes, 40);
    EXPECT_EQ(calls(r.records), QStringList({ "UA3AAA" }));
}

// Damage that is not a torn end: the journal is reported, naming the entry.
struct Damage
{
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    QByteArray (*make)(const Journal&);
    // Only the beginning of the expected reason; the message may go on after it.
    QString reason;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

QByteArray flipByteOfEntry(const Journal& j, int entry)
{
    QByteArray b = j.bytes;
    // Flips one bit in the entry's last byte. Its length stays as it was, and a CRC-32 detects any
    // single flipped bit.
    b[j.ends[static_cast<std::size_t>(entry)] - 1] ^= 0x40;
    return b;
}

// Adds the payload as entry 7 with a correct checksum, so that the reader has to reject its
// content.
QByteArray withEntry(QByteArrayView payload)
{
    Journal j = sample();
    j.add(payload, {});
    // Bytes after the entry keep it from being the last thing in the journal. The text is 17 bytes
    // long, and the test that needs a whole journal chops off that number.
    return j.bytes + "tail that follows";
}

// Records put back or replaced in one entry, each with its index: type, count, then index and
// record.
QByteArray manyRecords(std::initializer_list<int> indexes,
    EntryType type = EntryType::InsertedMany,
    const char* call = "X")
{
    QByteArray out;
    out.append(static_cast<char>(type));
    // Writes the lowest byte first: 258 goes out as 02 01 00 00.
    const auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    put32(static_cast<std::uint32_t>(indexes.size()));
    for (int index : indexes) {
        put32(static_cast<std::uint32_t>(index));
        JournalCodec::putRecord(out, qso(call));
    }
    return out;
}

TEST(JournalReader, RecordsPutBackInOneEntryStandAtTheirIndexes)
{
    // The sample ends with UA3AAA alone; three records come back around it.
    const QByteArray bytes = withEntry(manyRecords({ 0, 2, 3 })).chopped(17);
    // The indexes are final positions, filled in ascending order: X goes before UA3AAA at 0, then
    // after it at 2 and at 3.
    const JournalReader::Result r = JournalReader::read(bytes, noFile);
    EXPECT_EQ(r.tornBytes, 0);
    EXPECT_EQ(calls(r.records), QStringList({ "X", "UA3AAA", "X", "X" }));
    // Two of them replaced in one entry.
    Journal j = sample();
    // From X, UA3AAA, X, X the next entry overwrites positions 1 and 3, which gives X, Y, X, Y.
    j.add(manyRecords({ 0, 2, 3 }), {});
    j.add(manyRecords({ 1, 3 }, EntryType::ReplacedMany, "Y"), {});
    EXPECT_EQ(
        calls(JournalReader::read(j.bytes, noFile).records), QStringList({ "X", "Y", "X", "Y" }));
    // Torn anywhere inside, the entry is lost whole.
    const JournalReader::Result torn = JournalReader::read(bytes.chopped(3), noFile);
    EXPECT_GT(torn.tornBytes, 0);
    EXPECT_EQ(calls(torn.records), QStringList({ "UA3AAA" }));
}

// The sample has six entries and leaves one record, so an added entry is number 7 and finds only
// index 0 occupied. Entries are counted from 1 in the messages.
const Damage kDamage[] = {
    { "not_a_journal", [](const Journal&) { return QByteArray("LOG_ID;LOG_CALL\r\n"); },
        QStringLiteral("This is not a recovery journal") },
    { "middle_entry_checksum", [](const Journal& j) { return flipByteOfEntry(j, 2); },
        QStringLiteral("Entry 3 of the journal is damaged") },
    { "huge_length",
        [](const Journal& j) {
            QByteArray b = j.bytes;
            // The size is passed because the literal contains zero bytes, at which a C string
            // would end. A length this large must be reported as damage, although it also runs
            // past the end of the data as a torn entry does.
            b.append("\xff\xff\xff\xff\0\0\0\0", 8);
            b.append("more");
            return b;
        },
        QStringLiteral("Entry 7 of the journal is damaged") },
    { "insert_past_the_end",
        [](const Journal&) {
            // With one record in the log, an insert may go to 0 or 1 at most.
            return withEntry(JournalCodec::recordPayload(EntryType::Inserted, 5, qso("X")));
        },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "replace_outside_the_log",
        [](const Journal&) {
            return withEntry(JournalCodec::recordPayload(EntryType::Replaced, 1, qso("X")));
        },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "delete_more_than_the_log",
        [](const Journal&) {
            // Index 0 exists but 1 does not, so the whole entry is refused.
            return withEntry(JournalCodec::deletedPayload({ 0, 1 }));
        },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "appended_more_records_than_the_entry_holds",
        [](const Journal&) { return withEntry(QByteArray("\x07\xe8\x03\0\0\x01\x01", 7)); },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "put_back_out_of_order",
        [](const Journal&) {
            // Each insert would fit by itself, at 1 and then at 0; only the descending order is
            // wrong.
            return withEntry(manyRecords({ 1, 0 }));
        },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "replaced_out_of_order",
        [](const Journal&) {
            // A repeated index counts as out of order too: the indexes must strictly rise.
            return withEntry(manyRecords({ 0, 0 }, EntryType::ReplacedMany));
        },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "replaced_outside_the_log",
        [](const Journal&) { return withEntry(manyRecords({ 1 }, EntryType::ReplacedMany)); },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "put_back_past_the_end",
        [](const Journal&) {
            // After the insert at 0 the log has two records, so 2 is the last position that could
            // follow.
            return withEntry(manyRecords({ 0, 3 }));
        },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "unknown_kind", [](const Journal&) { return withEntry(QByteArray("\x63", 1)); },
        QStringLiteral("Entry 7 of the journal does not read") },
    { "change_before_the_start",
        [](const Journal&) {
            QByteArray b(JournalCodec::kMark.data(), JournalCodec::kMark.size());
            // A change needs a base or a snapshot before it to say which log it applies to, so
            // this one fails as entry 1.
            JournalCodec::appendEntry(b, JournalCodec::emptiedPayload());
            return b;
        },
        QStringLiteral("Entry 1 of the journal does not read") },
};

class DamagedJournal : public ::testing::TestWithParam<Damage>
{
};

TEST_P(DamagedJournal, IsReportedNamingTheEntry)
{
    const Damage& d = GetParam();
    try {
        JournalReader::read(d.make(sample()), noFile, QStringLiteral("j.journal"));
        // Reached only when read returned without throwing.
        FAIL() << "read";
    } catch (const AppError& e) {
        // The name passed to read has to come back in the error.
        EXPECT_EQ(e.file(), QStringLiteral("j.journal"));
        EXPECT_TRUE(e.reason().startsWith(d.reason)) << e.reason().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    JournalReader, DamagedJournal, ::testing::ValuesIn(kDamage), [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, which is why the case names
        // are written that way.
        return std::string(info.param.name);
    });

TEST(JournalReader, ASnapshotStandsForTheWholeLog)
{
    CodePage codePage { QStringLiteral("windows-1251") };
    RegionalSettings rs = dayMonthYear();
    LogDocument document(codePage, rs);
    ASSERT_TRUE(post(document.table(), QStringLiteral("UA3AAA")));
    ASSERT_TRUE(post(document.table(), QStringLiteral("DL1ABC")));
    QByteArray b(JournalCodec::kMark.data(), JournalCodec::kMark.size());
    JournalCodec::appendEntry(
        b, JournalCodec::snapshotPayload(QStringLiteral("/logs/a.csv"), document.table()));
    // Deletes from the journal's log only; the document keeps both records, so its record 1 is
    // still DL1ABC for the comparison below.
    JournalCodec::appendEntry(b, JournalCodec::deletedPayload({ 0 }));
    const JournalReader::Result r = JournalReader::read(b, noFile);
    EXPECT_EQ(r.fileName, QStringLiteral("/logs/a.csv"));
    ASSERT_EQ(calls(r.records), QStringList({ "DL1ABC" }));
    EXPECT_TRUE(r.records[0] == document.table().record(1));
}

// Journals written by hand from the format's description: the fuzzer's seeds, and a check that
// the format does not drift.
TEST(JournalReader, ReadsTheJournalFixtures)
{
    // The macro has to expand to a string literal, since it is joined to the next one at compile
    // time.
    const QString folder = QStringLiteral(SCRIBLOG_TEST_DATA "/journal/");
    const JournalReader::Result posts = JournalReader::read(
        readBytes(folder + QStringLiteral("new_log_posts_edit_delete.journal")), noFile);
    EXPECT_EQ(posts.entries, 5);
    ASSERT_EQ(calls(posts.records), QStringList({ "OK1XYZ" }));
    EXPECT_EQ(posts.records[0].text(Field::Band), QStringLiteral("144"));
    EXPECT_EQ(posts.records[0].integer(Field::Id), 7);
    EXPECT_EQ(posts.records[0].dateTime(Field::Date)->date(), QDate(2012, 5, 19));

    const JournalReader::Result snapshot = JournalReader::read(
        readBytes(folder + QStringLiteral("snapshot_then_emptied.journal")), noFile);
    EXPECT_EQ(snapshot.fileName, QStringLiteral("/logs/contest.csv"));
    // Emptying the log is itself a change: the records are gone, yet the journal still has
    // something to restore.
    EXPECT_TRUE(snapshot.hasChanges);
    EXPECT_TRUE(snapshot.records.empty());
}

TEST(JournalReader, ChecksumIsTheStandardCrc32)
{
    // The published check value of CRC-32 for these nine digits; another polynomial, bit order or
    // final inversion would give a different number.
    EXPECT_EQ(JournalCodec::crc32("123456789"), 0xCBF43926U);
    EXPECT_EQ(JournalCodec::crc32(""), 0U);
}

} // namespace
