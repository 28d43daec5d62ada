#pragma once

#include "KeyIds.h"

#include <QtGlobal>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

// For each key (a call on a band, a square on a band), the order keys of the records that
// carry it. The record with the smallest order key is the first occurrence; every later one
// repeats it. Adding, removing and asking cost the same in a log of any size; a key that
// occurs once costs no heap block of its own.
class FirstOccurrences
{
public:
    using Id = std::uint32_t;

    // Adds a record's order key under the key; the id names the key until clear().
    Id add(std::string_view key, qint64 order);
    // Takes a record's order key out of the key add() returned the id of.
    void remove(Id id, qint64 order);
    void clear();
    void reserve(int keys);

    bool isFirst(Id id, qint64 order) const { return m_keys[id].first == order; }
    qint64 first(Id id) const { return m_keys[id].first; }
    // The first order key of the key that is smaller than the bound, if any.
    std::optional<qint64> firstBefore(std::string_view key, qint64 bound) const;

private:
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    struct Keys
    {
        // kNone when no record carries the key now.
        qint64 first = kNone;
        // 1 + the index of the later order keys (ascending) in m_later; 0 for none.
        std::uint32_t later = 0;
    };
    std::vector<qint64>& laterOf(Keys& keys);

    KeyIds m_ids;
    std::vector<Keys> m_keys;
    std::vector<std::vector<qint64>> m_later;
    // Lists of m_later that were emptied, to be given out again.
    std::vector<std::uint32_t> m_freeLater;
};
