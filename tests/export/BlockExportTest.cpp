// The whole-log exports format blocks of records on both cores: at every length around a block
// edge they give the bytes that writing one record after another gives.

#include "AdifWriter.h"
#include "AppError.h"
#include "AtomicFileWriter.h"
#include "CodePage.h"
#include "EdiWriter.h"
#include "ExportTestSupport.h"
#include "QsoSource.h"
#include "RegionalSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using ExportTest::at;

RegionalSettings regional()
{
    RegionalSettings rs;
    rs.timeSeparator = u':';
    rs.decimalSeparator = u'.';
    return rs;
}

StationData station()
{
    StationData s;
    s.call = QStringLiteral("UA3ABC");
    s.locator = QStringLiteral("KO85TS");
    return s;
}

// A varied one-band log: calls come back (in another case too) across block edges, squares
// are typed in either case, some texts are Cyrillic, some fields are left without a value.
std::vector<QsoRecord> makeLog(int count)
{
    // Long calls and one whose small letters are plain ASCII only after folding (a Kelvin sign
    // for its K) take other ways through the duplicate check than short ASCII calls.
    static const char* const calls[]
        = { "UA3ABC", "ua3abc", "RK3DZB/P", "DL1XYZ", "ЯЯ1ЯЯ", "OH2BH", "SP9KR", "R3A", "UR5EAW",
              "G4ABC", "K1ABC", "\u212A1abc", "UA3ABC/MM/LONGER", "ua3abc/mm/longer" };
    static const char* const squares[] = { "KO", "ko", "Ko", "JO", "LO", "KN" };
    std::vector<QsoRecord> log;
    log.reserve(static_cast<std::size_t>(count));
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % 100000);
    };
    for (int i = 0; i < count; ++i) {
        QsoRecord r;
        const int n = next();
        QString call = QString::fromUtf8(calls[n % 14]);
        if (n % 3 == 0)
            call += QString::number(n % 4000);
        r.setText(Field::Call, call);
        const int place = next();
        r.setText(Field::GridSquare,
            QString::fromLatin1(squares[place % 6])
                + QString::number(place / 6 % 100).rightJustified(2, u'0') + QStringLiteral("MT"));
        r.setText(Field::Band, QStringLiteral("144"));
        r.setText(Field::Mode, n % 2 ? QStringLiteral("SSB") : QStringLiteral("CW"));
        r.setText(Field::RstSent, QStringLiteral("59"));
        r.setText(Field::RstRcvd, QStringLiteral("57"));
        r.setText(Field::NumberSent, QString::number(i % 1500));
        r.setText(Field::NumberRcvd, QString::number(n % 999));
        r.setText(Field::Time, QStringLiteral("%1:%2").arg(n % 24).arg(n % 60, 2, 10, QChar(u'0')));
        r.setDateTime(Field::QsoDate, at(2024, 5, 4 + n % 2, n % 24, n % 60));
        r.setDateTime(Field::Date, DateTime::fromDate(QDate(2024, 5, 4 + n % 2)));
        if (n % 5 == 0)
            r.setText(Field::Cnty, QString::fromUtf8("Мос"));
        log.push_back(std::move(r));
    }
    return log;
}

EdiOptions ediOptions()
{
    EdiOptions options;
    options.begin = QDate(2024, 5, 4);
    options.end = QDate(2024, 5, 5);
    options.bandFactor = 2;
    return options;
}

QByteArray adifRecordByRecord(const std::vector<QsoRecord>& log)
{
    ByteArraySink sink;
    const RegionalSettings rs = regional();
    const CodePage codePage("windows-1251");
    AdifWriter writer(sink, codePage, rs);
    writeAllRecords(writer, SpanQsoSource(log));
    return sink.bytes();
}

QByteArray ediRecordByRecord(const std::vector<QsoRecord>& log)
{
    ByteArraySink sink;
    const RegionalSettings rs = regional();
    const StationData s = station();
    const EdiOptions options = ediOptions();
    const SpanQsoSource records(log);
    const EdiStatistics statistics = EdiStatistics::of(records, s.locator);
    const CodePage codePage("windows-1251");
    EdiWriter writer(sink, codePage, rs, s, options, statistics);
    writeAllRecords(writer, records);
    return sink.bytes();
}

QByteArray ediWholeLog(const std::vector<QsoRecord>& log)
{
    ByteArraySink sink;
    EdiWriter::write(
        sink, SpanQsoSource(log), CodePage("windows-1251"), regional(), station(), ediOptions());
    return sink.bytes();
}

QString errorOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const AppError& e) {
        return formatAppError(e);
    }
    return QString();
}

// Lengths around the edges of the first blocks, and one over more blocks than are held at once.
std::vector<int> lengthsAround(int block)
{
    return { 0, 1, block - 1, block, block + 1, 2 * block + 1, 6 * block + 3 };
}

TEST(BlockExport, AdifOfEveryLengthAroundABlockEdgeMatchesRecordByRecord)
{
    const std::vector<QsoRecord> all = makeLog(6 * AdifWriter::kBlockRecords + 3);
    for (const int length : lengthsAround(AdifWriter::kBlockRecords)) {
        const std::vector<QsoRecord> log(all.begin(), all.begin() + length);
        ByteArraySink sink;
        AdifWriter::write(sink, SpanQsoSource(log), CodePage("windows-1251"), regional());
        const QByteArray expected = adifRecordByRecord(log);
        ASSERT_EQ(sink.bytes().size(), expected.size()) << length << " records";
        EXPECT_TRUE(sink.bytes() == expected) << length << " records";
        EXPECT_EQ(sink.bytes().count("<EOR>\r\n"), length);
    }
}

TEST(BlockExport, EdiOfEveryLengthAroundABlockEdgeMatchesRecordByRecord)
{
    const std::vector<QsoRecord> all = makeLog(6 * EdiWriter::kBlockRecords + 3);
    for (const int length : lengthsAround(EdiWriter::kBlockRecords)) {
        // An empty log has no band to name: both ways end with the same error.
        if (length == 0) {
            const QString error = errorOf([] { ediWholeLog({}); });
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(error, errorOf([] { ediRecordByRecord({}); }));
            continue;
        }
        const std::vector<QsoRecord> log(all.begin(), all.begin() + length);
        const QByteArray whole = ediWholeLog(log);
        const QByteArray expected = ediRecordByRecord(log);
        ASSERT_EQ(whole.size(), expected.size()) << length << " records";
        EXPECT_TRUE(whole == expected) << length << " records";
        EXPECT_TRUE(whole.endsWith("[END;Scriblog]\r\n"));
    }
}

// Field `index` (from 0) of QSO line `record` (from 0) of an EDI file.
QByteArray qsoField(const QByteArray& file, int record, int index)
{
    const QList<QByteArray> lines = file.split('\n');
    int first = 0;
    while (!lines[first].startsWith("[QSORecords;"))
        ++first;
    return lines[first + 1 + record].trimmed().split(';').value(index);
}

TEST(BlockExport, EdiMarksFollowTheQsosOfEarlierBlocks)
{
    const int block = EdiWriter::kBlockRecords;
    std::vector<QsoRecord> log = makeLog(2 * block + 2);
    // The first QSO of the second block repeats the very first call, in other letters' case, in
    // a square never worked before: as a duplicate it claims no square, so the next QSO, in the
    // same square typed in small letters, opens it, and the one after repeats it.
    log[0].setText(Field::Call, QStringLiteral("ZZ9ZZ"));
    log[static_cast<std::size_t>(block)].setText(Field::Call, QStringLiteral("zz9zz"));
    log[static_cast<std::size_t>(block)].setText(Field::GridSquare, QStringLiteral("AA00AA"));
    log[static_cast<std::size_t>(block) + 1].setText(Field::GridSquare, QStringLiteral("aa00BB"));
    log[static_cast<std::size_t>(block) + 2].setText(Field::GridSquare, QStringLiteral("AA00XX"));
    const QByteArray file = ediWholeLog(log);
    EXPECT_EQ(qsoField(file, 0, 14), "");
    EXPECT_EQ(qsoField(file, block, 14), "D");
    EXPECT_EQ(qsoField(file, block, 12), "");
    EXPECT_EQ(qsoField(file, block, 10), "0");
    EXPECT_EQ(qsoField(file, block + 1, 12), "N");
    EXPECT_EQ(qsoField(file, block + 2, 12), "");
    const QByteArray expected = ediRecordByRecord(log);
    EXPECT_TRUE(file == expected);
}

TEST(BlockExport, ABadTimeInALaterBlockEndsTheEdiExportAsRecordByRecordWithoutAFile)
{
    const int block = EdiWriter::kBlockRecords;
    std::vector<QsoRecord> log = makeLog(3 * block + 5);
    // Two bad times, the later one in a block of its own: the first in the log is named.
    log[static_cast<std::size_t>(block) + 7].setText(Field::Time, QStringLiteral("25:00"));
    log[static_cast<std::size_t>(2 * block) + 1].setText(Field::Time, QStringLiteral("x"));

    const QString expected = errorOf([&] { ediRecordByRecord(log); });
    EXPECT_TRUE(expected.contains(QStringLiteral("QSO %1: '25:00'").arg(block + 8)))
        << expected.toStdString();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.edi"));
    const QString error = errorOf([&] {
        AtomicFileWriter file(path);
        EdiWriter::write(file, SpanQsoSource(log), CodePage("windows-1251"), regional(), station(),
            ediOptions());
        file.commit();
    });
    EXPECT_EQ(error, expected);
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "no file, no temporary file";
}

} // namespace
