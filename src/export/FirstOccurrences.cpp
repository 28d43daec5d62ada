/*
 * Keeps a count and the smallest order key for each key, in an array indexed by the dense ids of
 * KeyIds. Adding updates both at once; taking out a first record that others still follow only
 * marks the key, and settle() has to run before its first is asked for again.
 */
#include "FirstOccurrences.h"

#include <algorithm>

FirstOccurrences::Id FirstOccurrences::add(std::string_view key, qint64 order)
{
    return add(key, hashOf(key), order);
}

FirstOccurrences::Id FirstOccurrences::add(std::string_view key, std::uint64_t hash, qint64 order)
{
    const Id id = m_ids.idOf(key, hash);
    addTo(id, order);
    return id;
}

FirstOccurrences::Id FirstOccurrences::idOf(std::string_view key)
{
    const Id id = m_ids.idOf(key);
    if (id >= m_keys.size())
        m_keys.resize(id + 1);
    return id;
}

void FirstOccurrences::addTo(Id id, qint64 order)
{
    if (id >= m_keys.size())
        m_keys.resize(id + 1);
    Keys& keys = m_keys[id];
    ++keys.count;
    // An unknown first stays unknown: of 10, 20 and 30 with 10 taken out, adding 25 must not hide
    // the 20 still there.
    if (keys.first == kNone || (keys.first != kUnknown && order < keys.first))
        keys.first = order;
}

void FirstOccurrences::remove(Id id, qint64 order)
{
    Keys& keys = m_keys[id];
    if (keys.count == 0)
        return;
    if (--keys.count == 0) {
        keys.first = kNone;
    } else if (keys.first == order) {
        keys.first = kUnknown;
        m_unsettled.push_back(id);
    }
}

bool FirstOccurrences::isUnsettled(Id id) const
{
    if (!m_unsettledMask.empty())
        return m_unsettledMask[id];
    return std::find(m_unsettled.begin(), m_unsettled.end(), id) != m_unsettled.end();
}

void FirstOccurrences::clear()
{
    m_ids.clear();
    m_keys.clear();
    m_unsettled.clear();
    m_unsettledMask.clear();
}

void FirstOccurrences::reserve(int keys)
{
    m_ids.reserve(static_cast<std::size_t>(keys));
    m_keys.reserve(static_cast<std::size_t>(keys));
}

std::optional<qint64> FirstOccurrences::firstBefore(std::string_view key, qint64 bound) const
{
    const std::optional<Id> id = m_ids.find(key);
    if (!id)
        return std::nullopt;
    // Needs settled keys, as kUnknown is a very small number and would pass as a first below the
    // bound.
    const qint64 first = m_keys[*id].first;
    if (first == kNone || first >= bound)
        return std::nullopt;
    return first;
}
