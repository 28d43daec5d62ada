#include "LogFileLoader.h"

#include "CodePage.h"
#include "CodePageTable.h"
#include "CsvError.h"
#include "CsvFieldDef.h"
#include "CsvHeader.h"
#include "CsvLineScanner.h"
#include "LogRangeParser.h"
#include "RegionalSettings.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>

#ifdef __linux__
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// A file smaller than this is read on one core: starting a thread would cost more.
constexpr qsizetype kSplitSize = qsizetype(1) << 20;

// The first offset after a line feed at or after `from`; n when there is none.
qsizetype afterLineFeed(const char* d, qsizetype n, qsizetype from)
{
    if (from >= n)
        return n;
    const void* lf = std::memchr(d + from, '\n', static_cast<std::size_t>(n - from));
    return lf ? static_cast<const char*>(lf) - d + 1 : n;
}

// How many records a stretch of the body will give, from the lines in its first bytes.
std::size_t expectedRecords(const char* d, qsizetype begin, qsizetype end)
{
    const qsizetype sample = std::min<qsizetype>(end - begin, 1 << 16);
    const auto lines = std::count(d + begin, d + begin + sample, '\n');
    if (sample <= 0 || lines == 0)
        return 16;
    return static_cast<std::size_t>((end - begin) / (sample / lines + 1)) + 16;
}

// Gives the pages of the file's bytes in [begin, end) back to the system: the records hold
// their own copies, and nothing reads those bytes again.
void releasePages(const char* begin, const char* end)
{
#ifdef __linux__
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto b = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const auto e = reinterpret_cast<std::uintptr_t>(end) / page * page;
    if (e > b)
        ::madvise(reinterpret_cast<void*>(b), e - b, MADV_DONTNEED);
#else
    Q_UNUSED(begin);
    Q_UNUSED(end);
#endif
}

// Asks for large pages behind a long vector of records: a million records would otherwise
// take tens of thousands of page faults, each far dearer than the bytes it brings.
void adviseLargePages(const std::vector<QsoRecord>& records)
{
#ifdef __linux__
    constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(records.data());
    const auto b = (begin + large - 1) / large * large;
    const auto e = (begin + records.capacity() * sizeof(QsoRecord)) / large * large;
    if (e > b)
        ::madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
#else
    Q_UNUSED(records);
#endif
}

// The bytes of a whole file, in memory that large pages can back.
struct FileBytes
{
    std::unique_ptr<char[]> data;
    qsizetype size = 0;
    bool ok = false;
};

#ifdef __linux__
// Reads up to `count` bytes at `offset`; fewer only at the end of the file, -1 on an error.
qint64 readAt(int fd, char* to, qsizetype count, qsizetype offset)
{
    qsizetype got = 0;
    while (got < count) {
        const ssize_t n = ::pread(
            fd, to + got, static_cast<std::size_t>(count - got), static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Reads the file's first `size` bytes with its second half on a second core: the memory they
// land in is fresh, and the system clears each page before it copies the bytes in, so the read
// costs as much processor time as the parse. The bytes read, or -1 after an error.
qint64 readHalves(QFile& file, char* to, qsizetype size)
{
    const int fd = file.handle();
    const qsizetype half = size / 2;
    qint64 second = -1;
    std::jthread other;
    try {
        other = std::jthread([&] { second = readAt(fd, to + half, size - half, half); });
    } catch (const std::system_error&) {
        return readAt(fd, to, size, 0);
    }
    const qint64 first = readAt(fd, to, half, 0);
    other.join();
    if (first < 0 || second < 0)
        return -1;
    // A file cut short meanwhile ends where its first half did.
    return first < half ? first : half + second;
}
#endif

// Reads what the file holds now; a file that grows or shrinks while it is read gives what was
// read until its end.
FileBytes readWhole(QFile& file)
{
    FileBytes bytes;
    const qsizetype expected = std::max<qsizetype>(file.size(), 0);
    qsizetype capacity = expected + 1;
    bytes.data.reset(new char[static_cast<std::size_t>(capacity)]);
#ifdef __linux__
    constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data.get());
    const auto b = (begin + large - 1) / large * large;
    const auto e = (begin + static_cast<std::uintptr_t>(capacity)) / large * large;
    if (e > b)
        ::madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
    if (!LogFileLoader::splitsFor(expected).empty()) {
        const qint64 got = readHalves(file, bytes.data.get(), expected);
        if (got < 0)
            return bytes;
        bytes.size = got;
        if (got < expected) {
            bytes.ok = true;
            return bytes;
        }
        // A file that grew meanwhile is read on from there.
        if (!file.seek(got))
            return bytes;
    }
#endif
    for (;;) {
        if (bytes.size == capacity) {
            const qsizetype grown = capacity * 2;
            std::unique_ptr<char[]> more(new char[static_cast<std::size_t>(grown)]);
            std::memcpy(more.get(), bytes.data.get(), static_cast<std::size_t>(bytes.size));
            bytes.data = std::move(more);
            capacity = grown;
        }
        const qint64 got = file.read(bytes.data.get() + bytes.size, capacity - bytes.size);
        if (got < 0)
            return bytes;
        if (got == 0)
            break;
        bytes.size += got;
    }
    bytes.ok = true;
    return bytes;
}

} // namespace

LogFileLoader::LogFileLoader(
    const CodePage& codePage, const RegionalSettings& regional, const MessageTexts& messages)
    : m_codePage(codePage)
    , m_regional(regional)
    , m_messages(messages)
{
    if (!m_codePage.isSingleByte())
        throw std::invalid_argument("a log file is read in a code page of one byte per character");
}

std::vector<qsizetype> LogFileLoader::splitsFor(qsizetype size)
{
    const unsigned cores = std::max(1U, std::min(2U, std::thread::hardware_concurrency()));
    if (cores < 2 || size < kSplitSize)
        return {};
    return { size / 2 };
}

LogFileLoader::Loaded LogFileLoader::load(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return Loaded {};
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QString reason = info.isDir() ? QStringLiteral("Is a directory") : file.errorString();
        throw CsvError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason), 0, path);
    }
    // Read rather than mapped: a mapped file that another program cuts short while it is read
    // would end this one with a bus error. The pages behind the lines read are given back as
    // the records grow, so the log is held twice only for the part the second core reads.
    const FileBytes raw = readWhole(file);
    if (!raw.ok)
        throw CsvError(QStringLiteral("Can't read CSV file %1").arg(path), 0, path);
    const QByteArrayView bytes(raw.data.get(), raw.size);
    return read(bytes, path, splitsFor(raw.size), true);
}

LogFileLoader::Loaded LogFileLoader::loadBytes(
    QByteArrayView bytes, const QString& path, const std::vector<qsizetype>& splits) const
{
    return read(bytes, path, splits, false);
}

LogFileLoader::Loaded LogFileLoader::read(QByteArrayView bytes,
    const QString& path,
    const std::vector<qsizetype>& splits,
    bool ownBytes) const
{
    const char* d = bytes.data();
    qsizetype n = bytes.size();
    LogLineFormat format;
    // A first line that starts with the byte-order mark makes the whole file UTF-8.
    CsvLine first;
    format.utf8
        = CsvLineScanner(d, n).next(first) && first.size() >= 4 && bytes.startsWith("\xEF\xBB\xBF");
    const qsizetype bom = format.utf8 ? 3 : 0;
    d += bom;
    n -= bom;
    const CodePageTable table(m_codePage);
    format.codePage = &table;
    format.regional = &m_regional;
    format.path = path;

    // The header, checked as any other line before it becomes a text.
    CsvLineScanner scanner(d, n);
    CsvLine headerLine;
    const QByteArray headerBytes
        = scanner.next(headerLine) ? QByteArray(d, headerLine.size()) : QByteArray();
    const QByteArray headerUtf8 = format.utf8 ? headerBytes : table.toUtf8(headerBytes);
    CsvLineScanner::checkLimits(headerUtf8.constData(), headerUtf8.size(), 0, 1, path);
    QString header = QString::fromUtf8(headerUtf8);
    std::vector<CsvColumn> columns = CsvFieldDef::parse(CsvFieldDef::program(), path);
    if (header.isEmpty())
        header = CsvHeader::fromColumns(columns);
    CsvHeader::process(header, columns, path);
    format.physical.fill(-1);
    for (const CsvColumn& column : columns) {
        const auto field = QsoFields::byName(column.name);
        int& physical = format.physical[static_cast<std::size_t>(QsoFields::index(*field))];
        if (physical < 0)
            physical = column.physical;
    }

    const int bodyLine = scanner.lineNumber();
    const qsizetype bodyBegin = scanner.position();

    // Ranges begin after a line feed; whether that is where a line begins is known only when
    // the range before has been read to there (a quoted value may hold line breaks).
    std::vector<qsizetype> starts { bodyBegin };
    for (qsizetype split : splits) {
        const qsizetype start = afterLineFeed(d, n, std::max(split - bom, bodyBegin));
        if (start > starts.back() && start < n)
            starts.push_back(start);
    }
    const std::size_t count = starts.size();
    std::vector<LogRange> ranges(count);
    std::vector<std::unique_ptr<LogRangeParser>> parsers;
    const std::size_t records = expectedRecords(d, bodyBegin, n);
    for (std::size_t i = 0; i < count; ++i) {
        const qsizetype stop = i + 1 < count ? starts[i + 1] : n;
        ranges[i].next = starts[i];
        ranges[i].line = i == 0 ? bodyLine : 0;
        // The first range's records become the log's: room for all of them, and for the QSOs
        // typed after the open (the first post must not move every record of a long log).
        ranges[i].records.reserve(
            i == 0 ? records + records / 16 + 64 : expectedRecords(d, starts[i], stop) * 9 / 8);
        adviseLargePages(ranges[i].records);
        parsers.push_back(std::make_unique<LogRangeParser>(format));
        // Only the first range gives its pages back: it may read on through the next one
        // when a quoted value crosses the split, and the bytes it needs must still be there.
        if (ownBytes && i == 0) {
            const char* base = d + starts[i];
            parsers.back()->setRelease([base, d](qsizetype upTo) { releasePages(base, d + upTo); });
        }
    }

    std::vector<std::exception_ptr> errors(count);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < count; ++i) {
            const qsizetype stop = i + 1 < count ? starts[i + 1] : n;
            threads.emplace_back([&, i, stop] {
                try {
                    parsers[i]->parse(d, n, stop, ranges[i]);
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            });
        }
        try {
            parsers[0]->parse(d, n, count > 1 ? starts[1] : n, ranges[0]);
        } catch (...) {
            errors[0] = std::current_exception();
        }
    }
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }

    // Joined in file order. A range counts only when the one before ended exactly where it
    // begins; otherwise the one before reads on through it.
    LogRange& all = ranges[0];
    for (std::size_t i = 1; i < count && !all.failed; ++i) {
        const qsizetype stop = i + 1 < count ? starts[i + 1] : n;
        LogRange& next = ranges[i];
        if (all.next != starts[i]) {
            next.records = {};
            parsers[0]->parse(d, n, stop, all);
            continue;
        }
        const int offset = all.line;
        if (next.lostValues > 0 && all.lostValues == 0)
            all.firstLostLine = next.firstLostLine + offset;
        all.lostValues += next.lostValues;
        if (next.recordFailed && !all.recordFailed) {
            all.recordFailed = true;
            all.recordLine = next.recordLine + offset;
            all.recordBegin = next.recordBegin;
            all.recordSize = next.recordSize;
        }
        if (next.failed) {
            all.failed = true;
            all.failure = next.failure;
            all.failureLine = next.failureLine + offset;
        }
        if (!all.recordFailed && !all.failed) {
            all.records.reserve(all.records.size() + next.records.size());
            std::move(next.records.begin(), next.records.end(), std::back_inserter(all.records));
        }
        next.records = {};
        all.next = next.next;
        all.line = next.line + offset;
    }

    // The file is read whole before any record is taken: a line the format does not take
    // wins over a record the rules refuse, wherever the two stand.
    if (all.failed)
        throw CsvError(all.failure, all.failureLine, path);
    if (all.recordFailed) {
        const QString reason = parsers[0]->refusalOf(
            d + all.recordBegin, all.recordSize, all.recordLine, m_messages);
        throw AppError(reason, path, all.recordLine);
    }
    Loaded loaded;
    const std::size_t total = all.records.size();
    if (all.records.capacity() < total + total / 16 + 64)
        all.records.reserve(total + total / 16 + 64);
    loaded.records = std::move(all.records);
    loaded.valuesWithLostCharacters = all.lostValues;
    loaded.firstLostLine = all.lostValues > 0 ? all.firstLostLine : 0;
    return loaded;
}
