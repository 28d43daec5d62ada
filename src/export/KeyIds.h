#pragma once

#include "LargePageAllocator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Short byte keys (calls, squares) turned into small dense numbers, 0, 1, 2... in the order
// they first come: a table of a million calls is three flat arrays and one text of all the
// keys, not a million heap nodes. Ids are never given back; a user that counts occurrences
// treats a key whose count fell to 0 as absent.
class KeyIds
{
public:
    // The id of the key, given a new one if it has none yet.
    std::uint32_t idOf(std::string_view key) { return idOf(key, hashOf(key)); }
    // The same with the key's hashOf(), worked out ahead. A run of lookups in a large table
    // waits on the memory for each slot in turn; a caller that knows its next keys hashes them
    // early and prefetch()es their slots, so that the waits overlap.
    std::uint32_t idOf(std::string_view key, std::uint64_t hash);
    static std::uint64_t hashOf(std::string_view key);
    void prefetch(std::uint64_t hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    }
    std::optional<std::uint32_t> find(std::string_view key) const;
    std::string_view key(std::uint32_t id) const;

    std::size_t size() const { return m_spans.size(); }
    void clear();
    void reserve(std::size_t keys);

private:
    struct Span
    {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    // An id + 1 (0: empty) and the upper half of its key's hash, so that most probes that miss
    // never look at the key's text.
    struct Slot
    {
        std::uint32_t tag = 0;
        std::uint32_t idPlusOne = 0;
    };

    // The slot of the key, or the empty slot where it would go.
    std::size_t probe(std::string_view key, std::uint64_t h) const;
    void grow(std::size_t slots);

    std::vector<Slot, LargePageAllocator<Slot>> m_slots;
    std::vector<Span, LargePageAllocator<Span>> m_spans;
    std::basic_string<char, std::char_traits<char>, LargePageAllocator<char>> m_text;
};
