/*
 * Builds a synthetic contest log as semicolon-separated text from a seeded stream of pseudo-random
 * numbers. write() puts the header and then one record after another into a byte buffer and hands
 * it to the sink whenever it is nearly full; writeFile() runs the same path into an
 * AtomicFileWriter and commits it. Draws advance m_state and records advance m_minutes, so adding,
 * dropping or reordering a draw changes everything after it. A second write() on the same object
 * continues both instead of repeating the first log.
 */
#include "LogGenerator.h"

#include "AtomicFileWriter.h"
#include "ByteSink.h"
#include "CodePage.h"
#include "CsvFieldDef.h"
#include "CsvHeader.h"

#include <QDateTime>

#include <array>

namespace {

constexpr std::array<const char*, 24> kPrefixes { "UA", "RA", "RW", "RZ", "RK", "UR", "UT", "EU",
    "EW", "YL", "LY", "ES", "OH", "SM", "LA", "SP", "OK", "OM", "DL", "DK", "G", "F", "I", "HA" };
constexpr std::array<const char*, 5> kPortable { "/P", "/M", "/QRP", "/3", "/MM" };
constexpr std::array<const char*, 4> kForeign { "DL/", "OH0/", "SP/", "UA9/" };
// A VHF contest's spread over its bands, in tenths.
constexpr std::array<const char*, 10> kVhfBands { "144", "144", "144", "144", "144", "430", "430",
    "1300", "50", "14" };
// Stored already in CSV form, with outer quotes and doubled inner ones, because appendRecord()
// adds them unescaped: the third one reads back as QTH "Lake".
constexpr std::array<const char*, 6> kQuoted { "\"Hill 7; north slope\"",
    "\"Camp \"\"Dubki\"\"; tent 2\"", "\"QTH \"\"Lake\"\"\"", "\"a;b;c\"", "\"Field day; site 4\"",
    "\"\"\"Radio\"\" club\"" };

const QDateTime& firstQso()
{
    static const QDateTime first(QDate(2024, 5, 4), QTime(14, 0), Qt::UTC);
    return first;
}

} // namespace

LogGenerator::LogGenerator(const Options& options)
    : m_options(options)
    , m_state(options.seed)
{
    const CodePage cp1251(QStringLiteral("windows-1251"));
    for (const char* name :
        { "Московская обл.", "Тверская обл.", "Калуга", "Рязанская обл.", "Санкт-Петербург" })
        m_cyrillic << cp1251.encode(QString::fromUtf8(name));
}

std::uint64_t LogGenerator::next()
{
    // splitmix64: the same numbers on every machine and standard library.
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Digits are collected lowest first, then copied in reverse after the padding: 7 at width 3
// becomes 007, while 1234 keeps all four digits. The value must not be negative.
void LogGenerator::appendNumber(QByteArray& line, int value, int width)
{
    char digits[16];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        line.append('0');
    while (n > 0)
        line.append(digits[--n]);
}

void LogGenerator::appendCall(QByteArray& line)
{
    // One draw decides both extras, so a call never has both: 0 to 2 gives a foreign prefix, 90 to
    // 99 a portable suffix.
    const int shape = below(100);
    if (shape < 3)
        line.append(kForeign[static_cast<std::size_t>(below(kForeign.size()))]);
    line.append(kPrefixes[static_cast<std::size_t>(below(kPrefixes.size()))]);
    line.append(static_cast<char>('0' + below(10)));
    const int letters = 1 + below(3);
    for (int i = 0; i < letters; ++i)
        line.append(static_cast<char>('A' + below(26)));
    if (shape >= 90)
        line.append(kPortable[static_cast<std::size_t>(below(kPortable.size()))]);
}

void LogGenerator::appendRecord(QByteArray& line, int serial)
{
    // A step of 0 to 3 keeps the records in time order, though neighbours may share a minute.
    // Passing midnight moves the date too: 605 minutes gives 00:05 on 5 May.
    m_minutes += below(4);
    const QDateTime when = firstQso().addSecs(m_minutes * 60);
    const QByteArray date = when.date().toString(Qt::ISODate).toLatin1();
    const QByteArray time = when.time().toString(QStringLiteral("hh:mm")).toLatin1();

    // 55 in 100 are CW, 35 SSB and 10 FM. The same draw sets cw, so three-digit reports go with CW
    // and two-digit ones with the rest.
    const int modeDraw = below(100);
    const char* mode = modeDraw < 55 ? "CW" : modeDraw < 90 ? "SSB" : "FM";
    const bool cw = modeDraw < 55;

    line.append(';'); // LOG_ID: the program leaves it empty
    appendCall(line);
    line.append(';');
    line.append(cw ? (below(4) == 0 ? "579" : "599") : (below(4) == 0 ? "57" : "59"));
    line.append(';');
    line.append(cw ? "599" : "59");
    line.append(';');
    line.append(static_cast<char>('A' + below(18)));
    line.append(static_cast<char>('A' + below(18)));
    line.append(static_cast<char>('0' + below(10)));
    line.append(static_cast<char>('0' + below(10)));
    line.append(static_cast<char>('A' + below(24)));
    line.append(static_cast<char>('A' + below(24)));
    line.append(';');
    if (m_options.bands.isEmpty())
        line.append(kVhfBands[static_cast<std::size_t>(below(kVhfBands.size()))]);
    else
        line.append(m_options.bands.at(below(static_cast<int>(m_options.bands.size()))).toLatin1());
    line.append(';');
    line.append(mode);
    line.append(';');
    line.append(time);
    line.append(';');
    // Of 100 records about 5 get a Cyrillic name, 2 a quoted value, and the rest leave the field
    // empty.
    const int placeDraw = below(100);
    if (placeDraw < 5)
        line.append(m_cyrillic.at(below(static_cast<int>(m_cyrillic.size()))));
    else if (placeDraw < 7)
        line.append(kQuoted[static_cast<std::size_t>(below(kQuoted.size()))]);
    line.append(';');
    line.append(date).append(' ').append(time).append(":00;");
    line.append(date).append(" 00:00:00;");
    appendNumber(line, 1 + below(999), 3); // LOG_NUMBER_RCVD
    line.append(';');
    appendNumber(line, serial, 3); // LOG_NUMBER_SENT
    // The first semicolon ends the sent number; the other two leave two empty fields before the
    // last one.
    line.append(";;;");
    if (below(10) == 0)
        line.append("UA3XYZ/P");
    line.append("\r\n");
}

void LogGenerator::write(ByteSink& sink)
{
    QByteArray chunk;
    chunk.reserve(1 << 20);
    const QString header = CsvHeader::fromColumns(CsvFieldDef::parse(CsvFieldDef::program()));
    chunk.append(header.toLatin1()).append("\r\n");
    for (int i = 0; i < m_options.records; ++i) {
        appendRecord(chunk, i + 1);
        // Checked only after a whole record, so no record is split between two sink writes.
        if (chunk.size() >= (1 << 20) - 512) {
            sink.write(chunk);
            chunk.clear();
        }
    }
    // Sends what is left, which is the header alone when no records were asked for.
    sink.write(chunk);
}

void LogGenerator::writeFile(const QString& path)
{
    AtomicFileWriter file(path);
    write(file);
    file.commit();
}
