#pragma once

#include "KeyIds.h"

#include <QtGlobal>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

// For each key (a call on a band, a square on a band), the first of the records that carry
// it (the smallest order key) and how many carry it; every later one repeats it. Adding and
// asking cost the same in a log of any size, and a key costs sixteen bytes however often it
// occurs. When the first record of a key that others still carry is taken out, the next first
// is found by one pass over the records: settle() with every record's id and order key.
class FirstOccurrences
{
public:
    using Id = std::uint32_t;

    // Adds a record's order key under the key; the id names the key until clear().
    Id add(std::string_view key, qint64 order);
    // The id of the key without adding a record to it: for addTo() later.
    Id idOf(std::string_view key);
    // The same under a key add() gave the id of before: no lookup of the key's text.
    void addTo(Id id, qint64 order);
    // add() with the key's hash worked out ahead, for a run of adds that prefetch()es the keys
    // it comes to next (see KeyIds).
    Id add(std::string_view key, std::uint64_t hash, qint64 order);
    static std::uint64_t hashOf(std::string_view key) { return KeyIds::hashOf(key); }
    void prefetch(std::uint64_t hash) const { m_ids.prefetch(hash); }
    // Takes a record's order key out of the key add() returned the id of.
    void remove(Id id, qint64 order);
    void clear();
    void reserve(int keys);

    // Whether a removal left a key without its first record: then settle() before asking.
    bool unsettled() const { return !m_unsettled.empty(); }
    // Finds the first record of every unsettled key again; `records` calls its argument with
    // (id, order key) for every record still in, in ascending order.
    template <typename EachRecord> void settle(EachRecord records);

    bool isFirst(Id id, qint64 order) const { return m_keys[id].first == order; }
    // The first order key of the key: nothing when no record carries it, or while it is
    // unsettled.
    std::optional<qint64> settledFirst(Id id) const
    {
        const qint64 first = m_keys[id].first;
        if (first == kNone || first == kUnknown)
            return std::nullopt;
        return first;
    }
    qint64 first(Id id) const { return m_keys[id].first; }
    std::string_view key(Id id) const { return m_ids.key(id); }
    // The first order key of the key that is smaller than the bound, if any.
    std::optional<qint64> firstBefore(std::string_view key, qint64 bound) const;

private:
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    static constexpr qint64 kUnknown = std::numeric_limits<qint64>::min() + 1;
    struct Keys
    {
        // kNone when no record carries the key, kUnknown until settle() after a removal.
        qint64 first = kNone;
        std::uint32_t count = 0;
    };
    bool isUnsettled(Id id) const;

    KeyIds m_ids;
    std::vector<Keys, LargePageAllocator<Keys>> m_keys;
    std::vector<Id> m_unsettled;
    // By id, when many keys are unsettled at once.
    std::vector<bool> m_unsettledMask;
};

template <typename EachRecord> void FirstOccurrences::settle(EachRecord records)
{
    if (m_unsettled.empty())
        return;
    if (m_unsettled.size() > 8) {
        m_unsettledMask.assign(m_keys.size(), false);
        for (Id id : m_unsettled)
            m_unsettledMask[id] = true;
    }
    // The records come in ascending order, so the first one met of a key is its first.
    records([this](Id id, qint64 order) {
        if (isUnsettled(id) && m_keys[id].first == kUnknown)
            m_keys[id].first = order;
    });
    m_unsettled.clear();
    m_unsettledMask.clear();
}
