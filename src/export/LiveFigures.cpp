#include "LiveFigures.h"

#include "Locator.h"
#include "QsoSource.h"
#include "Utf8Text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>
#include <thread>

namespace {

// Room between the order keys of neighbouring records, so that a record inserted between two
// others finds a key between theirs; when none is left the keys are dealt out again.
constexpr qint64 kOrderGap = qint64(1) << 20;

// From this many records on, a pass over the log runs on two threads.
constexpr int kTwoThreadsFrom = 4096;

// From this many records on, the pass over an opened log runs aside (a few tens of
// milliseconds at once).
constexpr int kAsideFrom = 65536;

} // namespace

LiveFigures::LiveFigures(const QsoSource& records, const QString& stationLocator)
    : m_records(records)
    , m_station(stationLocator)
    , m_scores(isUsableLocator(stationLocator))
    , m_distance(stationLocator)
{
    recompute();
}

LiveFigures::~LiveFigures()
{
    if (m_pass.joinable())
        m_pass.join();
}

void LiveFigures::setStationLocator(const QString& locator)
{
    waitForPass();
    m_station = locator;
    m_scores = isUsableLocator(locator);
    m_distance = EdiDistance(locator);
    recomputeAside();
}

void LiveFigures::recompute()
{
    waitForPass();
    computeAll();
    changed();
}

void LiveFigures::recomputeAside()
{
    waitForPass();
    if (!m_passFinished || m_records.size() < kAsideFrom) {
        recompute();
        return;
    }
    // Nothing else touches the figures until the pass is joined: every question and every
    // change of the log waits for it first.
    m_passDone.store(false, std::memory_order_relaxed);
    m_untold = true;
    try {
        m_pass = std::thread([this] {
            try {
                computeAll();
                settle();
            } catch (...) {
                m_passError = std::current_exception();
            }
            m_passDone.store(true, std::memory_order_release);
            m_passFinished();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the pass runs here.
        m_passDone.store(true, std::memory_order_relaxed);
        recompute();
    }
}

bool LiveFigures::isReady() const
{
    return !m_pass.joinable() || m_passDone.load(std::memory_order_acquire);
}

void LiveFigures::waitForPass() const
{
    if (m_pass.joinable())
        m_pass.join();
    if (m_passError)
        std::rethrow_exception(std::exchange(m_passError, nullptr));
}

void LiveFigures::finishPass()
{
    if (!isReady())
        return;
    waitForPass();
    if (m_untold)
        tell();
}

void LiveFigures::recordsChanging() { waitForPass(); }

int LiveFigures::recordCount() const
{
    waitForPass();
    return static_cast<int>(m_entries.size());
}

void LiveFigures::computeAll()
{
    m_bands.clear();
    m_entries.clear();
    m_calls.clear();
    m_squares.clear();
    m_touchedCalls.clear();
    const int total = m_records.size();
    // Room for the QSOs typed after an open, as the log's own table keeps: the first one
    // posted must not move every entry of a long log.
    m_entries.reserve(static_cast<std::size_t>(total) + static_cast<std::size_t>(total) / 16 + 64);
    m_entries.resize(static_cast<std::size_t>(total));
    m_calls.reserve(total);
    m_squares.reserve(4096);
    for (int i = 0; i < total; ++i)
        m_entries[static_cast<std::size_t>(i)].order = i * kOrderGap;
    if (total < kTwoThreadsFrom) {
        for (int i = 0; i < total; ++i)
            enter(m_entries[static_cast<std::size_t>(i)], m_records.at(i));
    } else {
        enterAllOnTwoCores();
    }
    // With every call entered, the first QSO of each call on its band is counted.
    for (int i = 0; i < total; ++i) {
        Entry& entry = m_entries[static_cast<std::size_t>(i)];
        if (m_calls.isFirst(entry.call, entry.order))
            count(entry, m_records.at(i));
    }
}

void LiveFigures::enterAllOnTwoCores()
{
    // The calls share nothing with the bands, squares and distances but the records, which
    // nobody changes during the pass, and each entry, of which they fill in only the call: on a
    // long log they are entered on a second core.
    const int count = m_records.size();
    {
        std::jthread callThread;
        try {
            callThread = std::jthread([this] { enterCalls(); });
        } catch (const std::system_error&) {
            // No second thread to be had: the calls follow on this one.
        }
        for (int i = 0; i < count; ++i) {
            const QsoRecord& record = m_records.at(i);
            Entry& entry = m_entries[static_cast<std::size_t>(i)];
            entry.band = bandIndex(record.textUtf8(Field::Band));
            enterScore(entry, record);
        }
        if (!callThread.joinable())
            enterCalls();
    }
}

void LiveFigures::changed()
{
    settle();
    tell();
}

void LiveFigures::settle()
{
    // A record taken out may have been the first of its call or square: one pass finds the next.
    m_calls.settle([this](auto offer) {
        for (const Entry& entry : m_entries)
            offer(entry.call, entry.order);
    });
    // The next first of a call takes its place in the figures before the squares are settled.
    countFirstsOfTouchedCalls();
    m_squares.settle([this](auto offer) {
        for (const Entry& entry : m_entries) {
            if (entry.counted && entry.square != kNotScored)
                offer(entry.square, entry.order);
        }
    });
}

void LiveFigures::countFirstsOfTouchedCalls()
{
    for (const FirstOccurrences::Id call : m_touchedCalls) {
        const std::optional<qint64> first = m_calls.settledFirst(call);
        if (!first)
            continue;
        const int index = indexOfOrder(*first);
        if (index < 0)
            continue;
        Entry& entry = m_entries[static_cast<std::size_t>(index)];
        if (!entry.counted)
            count(entry, m_records.at(index));
    }
    m_touchedCalls.clear();
}

void LiveFigures::tell()
{
    m_untold = false;
    if (m_changed)
        m_changed();
}

int LiveFigures::findBand(std::string_view name) const
{
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        if (m_bands[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int LiveFigures::bandIndex(std::string_view name)
{
    const int found = findBand(name);
    if (found >= 0)
        return found;
    const int band = static_cast<int>(m_bands.size());
    m_bands.push_back(Band { std::string(name), 0,
        EdiTally([this, band](int points) { return earliestAt(band, points); }), {} });
    return band;
}

std::optional<EdiTally::Earliest> LiveFigures::earliestAt(int band, int distancePoints) const
{
    // Only when the longest QSO of a band was taken out: one pass over the records.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (entry.band != band || !entry.counted || entry.square == kNotScored
            || entry.distancePoints != distancePoints)
            continue;
        if (static_cast<int>(i) >= m_records.size())
            return std::nullopt;
        const QsoRecord& record = m_records.at(static_cast<int>(i));
        return EdiTally::Earliest { entry.order, record.text(Field::Call),
            record.text(Field::GridSquare) };
    }
    return std::nullopt;
}

std::string LiveFigures::occurrenceKey(int band, std::string_view text)
{
    std::string key;
    key.reserve(text.size() + 2);
    key += static_cast<char>(band & 0xFF);
    key += static_cast<char>(band >> 8);
    key += text;
    return key;
}

bool LiveFigures::usableHere(std::string_view locator) const
{
    return m_scores && isUsableLocatorUtf8(locator);
}

FirstOccurrences::Id LiveFigures::enterCall(int band, std::string_view call, qint64 order)
{
    const FirstOccurrences::Id id = m_calls.idOf(occurrenceKey(band, ediCallKeyUtf8(call)));
    // A QSO put before the first of its call takes that one's place in the figures.
    if (const std::optional<qint64> first = m_calls.settledFirst(id); first && *first > order) {
        const int displaced = indexOfOrder(*first);
        if (displaced >= 0 && m_entries[static_cast<std::size_t>(displaced)].counted)
            uncount(m_entries[static_cast<std::size_t>(displaced)]);
    }
    m_calls.addTo(id, order);
    return id;
}

void LiveFigures::enterCalls()
{
    // Most calls of a long log are met once: each lookup misses in a table far larger than the
    // cache. The keys of the records a little ahead are made and their slots fetched while the
    // records before them are entered.
    struct Ahead
    {
        std::string key;
        std::uint64_t hash = 0;
    };
    constexpr int kAhead = 16;
    std::array<Ahead, kAhead> ahead;
    std::vector<std::string_view> bands;
    const int count = static_cast<int>(m_entries.size());
    const auto lookAhead = [&](int i) {
        const QsoRecord& record = m_records.at(i);
        const std::string_view name = record.textUtf8(Field::Band);
        const auto found = std::find(bands.begin(), bands.end(), name);
        const auto band = static_cast<int>(found - bands.begin());
        if (found == bands.end())
            bands.push_back(name);
        Ahead& next = ahead[static_cast<std::size_t>(i % kAhead)];
        next.key = occurrenceKey(band, ediCallKeyUtf8(record.textUtf8(Field::Call)));
        next.hash = FirstOccurrences::hashOf(next.key);
        m_calls.prefetch(next.hash);
    };
    for (int i = 0; i < std::min(kAhead, count); ++i)
        lookAhead(i);
    for (int i = 0; i < count; ++i) {
        const Ahead now = std::move(ahead[static_cast<std::size_t>(i % kAhead)]);
        if (i + kAhead < count)
            lookAhead(i + kAhead);
        Entry& entry = m_entries[static_cast<std::size_t>(i)];
        entry.call = m_calls.add(now.key, now.hash, entry.order);
    }
}

void LiveFigures::enter(Entry& entry, const QsoRecord& record)
{
    entry.band = bandIndex(record.textUtf8(Field::Band));
    entry.call = enterCall(entry.band, record.textUtf8(Field::Call), entry.order);
    enterScore(entry, record);
}

void LiveFigures::enterScore(Entry& entry, const QsoRecord& record)
{
    Band& band = m_bands[static_cast<std::size_t>(entry.band)];
    const std::string_view locator = record.textUtf8(Field::GridSquare);
    entry.counted = false;
    if (!usableHere(locator)) {
        entry.square = kNotScored;
        entry.distancePoints = -1;
        return;
    }
    entry.distancePoints = m_distance.points(locator);
    // Squares are compared without regard to case, "ko85" as "KO85": a square of the usual
    // shape is found by its place without hashing its text; the key is the text in capitals,
    // as assess() looks it up by text.
    const int place = largeSquarePlace(locator, true);
    if (place < 0) {
        entry.square = m_squares.idOf(occurrenceKey(entry.band, ediSquareKey(locator, true)));
    } else {
        if (band.squareIds.empty())
            band.squareIds.assign(kLargeSquares, kNotScored);
        FirstOccurrences::Id& square = band.squareIds[static_cast<std::size_t>(place)];
        if (square == kNotScored)
            square = m_squares.idOf(occurrenceKey(entry.band, ediSquareKey(locator, true)));
        entry.square = square;
    }
}

void LiveFigures::count(Entry& entry, const QsoRecord& record)
{
    Band& band = m_bands[static_cast<std::size_t>(entry.band)];
    entry.counted = true;
    ++band.qsoCount;
    if (entry.square == kNotScored)
        return;
    m_squares.addTo(entry.square, entry.order);
    band.tally.add(record.textUtf8(Field::Call), record.textUtf8(Field::GridSquare),
        entry.distancePoints, entry.order);
}

void LiveFigures::uncount(Entry& entry)
{
    Band& band = m_bands[static_cast<std::size_t>(entry.band)];
    entry.counted = false;
    --band.qsoCount;
    if (entry.square == kNotScored)
        return;
    m_squares.remove(entry.square, entry.order);
    // The square as it was entered: the key without the band's two bytes.
    band.tally.remove(entry.distancePoints, entry.order, m_squares.key(entry.square).substr(2));
}

void LiveFigures::withdraw(Entry& entry)
{
    if (entry.counted)
        uncount(entry);
    m_calls.remove(entry.call, entry.order);
    m_touchedCalls.push_back(entry.call);
}

void LiveFigures::recordInserted(int recordIndex)
{
    waitForPass();
    const auto at = static_cast<std::size_t>(recordIndex);
    if (recordIndex < 0 || at > m_entries.size() || recordIndex >= m_records.size()) {
        recompute();
        return;
    }
    const bool hasBefore = at > 0;
    const bool hasAfter = at < m_entries.size();
    qint64 order = 0;
    if (hasBefore && hasAfter) {
        const qint64 before = m_entries[at - 1].order;
        const qint64 after = m_entries[at].order;
        if (after - before < 2) {
            recompute();
            return;
        }
        order = before + (after - before) / 2;
    } else if (hasBefore) {
        order = m_entries[at - 1].order + kOrderGap;
    } else if (hasAfter) {
        order = m_entries[at].order - kOrderGap;
    }
    Entry entry;
    entry.order = order;
    enter(entry, m_records.at(recordIndex));
    m_entries.insert(m_entries.begin() + recordIndex, entry);
    m_touchedCalls.push_back(entry.call);
    changed();
}

void LiveFigures::recordReplaced(int recordIndex)
{
    waitForPass();
    if (recordIndex < 0 || recordIndex >= recordCount()) {
        recompute();
        return;
    }
    Entry& entry = m_entries[static_cast<std::size_t>(recordIndex)];
    withdraw(entry);
    enter(entry, m_records.at(recordIndex));
    m_touchedCalls.push_back(entry.call);
    changed();
}

void LiveFigures::recordsDeleted(const std::vector<int>& recordIndexes)
{
    waitForPass();
    std::vector<bool> doomed(m_entries.size(), false);
    for (int index : recordIndexes) {
        if (index < 0 || index >= recordCount() || doomed[static_cast<std::size_t>(index)]) {
            recompute();
            return;
        }
        doomed[static_cast<std::size_t>(index)] = true;
    }
    for (int index : recordIndexes)
        withdraw(m_entries[static_cast<std::size_t>(index)]);
    std::size_t i = 0;
    std::erase_if(m_entries, [&](const Entry&) { return doomed[i++]; });
    changed();
}

void LiveFigures::logReplaced() { recomputeAside(); }

void LiveFigures::logEmptied() { recompute(); }

LiveFigures::BandFigures LiveFigures::band(const QString& name) const
{
    waitForPass();
    const int index = findBand(Utf8Text::view(name.toUtf8()));
    if (index < 0)
        return {};
    const Band& band = m_bands[static_cast<std::size_t>(index)];
    return { band.qsoCount, band.tally.squareCount(), band.tally.total(1), band.tally.odx() };
}

QStringList LiveFigures::bands() const
{
    waitForPass();
    QStringList names;
    for (const Band& band : m_bands) {
        if (band.qsoCount > 0)
            names << Utf8Text::toQString(band.name);
    }
    return names;
}

LiveFigures::Marks LiveFigures::marks(int recordIndex) const
{
    waitForPass();
    if (recordIndex < 0 || recordIndex >= recordCount())
        return {};
    const Entry& entry = m_entries[static_cast<std::size_t>(recordIndex)];
    const bool duplicate = !m_calls.isFirst(entry.call, entry.order);
    const bool scored = entry.square != kNotScored;
    return { duplicate, scored && entry.counted && m_squares.isFirst(entry.square, entry.order),
        !scored ? -1 : (duplicate ? 0 : entry.distancePoints) };
}

int LiveFigures::indexOfOrder(qint64 order) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), order,
        [](const Entry& entry, qint64 key) { return entry.order < key; });
    return it != m_entries.end() && it->order == order ? static_cast<int>(it - m_entries.begin())
                                                       : -1;
}

int LiveFigures::earlierSameCall(int recordIndex) const
{
    waitForPass();
    if (recordIndex < 0 || recordIndex >= recordCount())
        return -1;
    const Entry& entry = m_entries[static_cast<std::size_t>(recordIndex)];
    if (m_calls.isFirst(entry.call, entry.order))
        return -1;
    return indexOfOrder(m_calls.first(entry.call));
}

qint64 LiveFigures::orderBound(int recordIndex) const
{
    if (recordIndex >= 0 && recordIndex < recordCount())
        return m_entries[static_cast<std::size_t>(recordIndex)].order;
    return std::numeric_limits<qint64>::max();
}

LiveFigures::Assessment LiveFigures::assess(const QsoRecord& record, int recordIndex) const
{
    waitForPass();
    Assessment out;
    const qint64 bound = orderBound(recordIndex);
    const int band = findBand(record.textUtf8(Field::Band));
    const std::string_view locator = record.textUtf8(Field::GridSquare);
    if (band >= 0) {
        const auto first = m_calls.firstBefore(
            occurrenceKey(band, ediCallKeyUtf8(record.textUtf8(Field::Call))), bound);
        if (first)
            out.earlierSameCall = indexOfOrder(*first);
    }
    if (usableHere(locator)) {
        const QString text = Utf8Text::toQString(locator);
        out.scored = true;
        out.km = LocatorDistance(normalizedLocator(m_station), normalizedLocator(text));
        // A call worked before on the band claims nothing and opens no square.
        const bool duplicate = out.earlierSameCall >= 0;
        out.distancePoints = duplicate ? 0 : m_distance.points(locator);
        out.newSquare = !duplicate
            && (band < 0
                || !m_squares.firstBefore(occurrenceKey(band, ediSquareKey(locator, true)), bound));
    }
    return out;
}
