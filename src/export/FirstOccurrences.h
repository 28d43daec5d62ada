#pragma once

#include <QtGlobal>

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// For each key (a call on a band, a square on a band), the order keys of the records that
// carry it. The record with the smallest order key is the first occurrence; every later one
// repeats it. Adding, removing and asking cost the same in a log of any size.
class FirstOccurrences
{
public:
    struct Keys
    {
        qint64 first = 0;
        // The later order keys, ascending; empty for a key that occurs once.
        std::vector<qint64> later;
    };
    using Entry = std::pair<const std::string, Keys>;

    // Adds a record's order key under the key; the returned entry stays valid until the key's
    // last record is removed.
    Entry* add(const std::string& key, qint64 order);
    // Takes a record's order key out of the entry add() returned for it.
    void remove(Entry* entry, qint64 order);
    void clear() { m_entries.clear(); }
    void reserve(int keys) { m_entries.reserve(static_cast<std::size_t>(keys)); }

    static bool isFirst(const Entry& entry, qint64 order) { return entry.second.first == order; }
    // The first order key of the key that is smaller than the bound, if any.
    std::optional<qint64> firstBefore(const std::string& key, qint64 bound) const;

private:
    std::unordered_map<std::string, Keys> m_entries;
};
