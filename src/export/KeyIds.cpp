/*
 * Gives keys dense ids through a hash table with linear probing. A slot leads to an id, the id to
 * a span, and the span to the text in m_text. The slot count stays a power of two and at least
 * twice the number of keys; the masking and the end of each probe depend on that.
 */
#include "KeyIds.h"

#include <bit>

std::uint64_t KeyIds::hashOf(std::string_view key)
{
    // FNV-1a, then a finaliser that spreads every bit into the low ones the table uses.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : key) {
        // Without the cast, a signed char above 0x7F would also flip the upper bits of the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

std::size_t KeyIds::probe(std::string_view key, std::uint64_t h) const
{
    // Needs a table that is not empty: 0 - 1 would wrap round.
    const std::size_t mask = m_slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.idPlusOne == 0)
            return i;
        // Different keys can share a tag, so the text decides.
        if (slot.tag == tag && this->key(slot.idPlusOne - 1) == key)
            return i;
    }
}

std::uint32_t KeyIds::idOf(std::string_view key, std::uint64_t h)
{
    // Must come before the probe, as growing replaces the slots. 64 slots hold 32 keys; the next
    // call makes 128.
    if ((m_spans.size() + 1) * 2 > m_slots.size())
        grow(std::max<std::size_t>(64, m_slots.size() * 2));
    Slot& slot = m_slots[probe(key, h)];
    if (slot.idPlusOne != 0)
        return slot.idPlusOne - 1;
    const auto id = static_cast<std::uint32_t>(m_spans.size());
    m_spans.push_back(
        { static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(key.size()) });
    m_text += key;
    slot = { static_cast<std::uint32_t>(h >> 32), id + 1 };
    return id;
}

std::optional<std::uint32_t> KeyIds::find(std::string_view key) const
{
    if (m_slots.empty())
        return std::nullopt;
    const Slot& slot = m_slots[probe(key, hashOf(key))];
    if (slot.idPlusOne == 0)
        return std::nullopt;
    return slot.idPlusOne - 1;
}

// The view points into m_text and holds only until a new key is added or the table is cleared.
std::string_view KeyIds::key(std::uint32_t id) const
{
    const Span span = m_spans[id];
    return std::string_view(m_text.data(), m_text.size()).substr(span.offset, span.length);
}

void KeyIds::clear()
{
    m_slots.clear();
    m_spans.clear();
    m_text.clear();
}

void KeyIds::reserve(std::size_t keys)
{
    m_spans.reserve(keys);
    if (keys * 2 > m_slots.size())
        grow(std::bit_ceil(keys * 2));
}

void KeyIds::grow(std::size_t slots)
{
    m_slots.assign(slots, Slot {});
    for (std::uint32_t id = 0; id < m_spans.size(); ++id) {
        const std::string_view k = key(id);
        // Slots keep only half of the hash, so it is worked out again; ids do not change.
        const std::uint64_t h = hashOf(k);
        m_slots[probe(k, h)] = { static_cast<std::uint32_t>(h >> 32), id + 1 };
    }
}
