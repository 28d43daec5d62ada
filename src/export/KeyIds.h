#pragma once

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
    std::uint32_t idOf(std::string_view key);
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

    static std::uint64_t hash(std::string_view key);
    // The slot of the key, or the empty slot where it would go.
    std::size_t probe(std::string_view key, std::uint64_t h) const;
    void grow(std::size_t slots);

    std::vector<Slot> m_slots;
    std::vector<Span> m_spans;
    std::string m_text;
};
