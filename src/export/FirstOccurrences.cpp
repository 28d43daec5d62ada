#include "FirstOccurrences.h"

#include <algorithm>

std::vector<qint64>& FirstOccurrences::laterOf(Keys& keys)
{
    if (keys.later == 0) {
        if (!m_freeLater.empty()) {
            keys.later = m_freeLater.back();
            m_freeLater.pop_back();
        } else {
            m_later.emplace_back();
            keys.later = static_cast<std::uint32_t>(m_later.size());
        }
    }
    return m_later[keys.later - 1];
}

FirstOccurrences::Id FirstOccurrences::add(std::string_view key, qint64 order)
{
    const Id id = m_ids.idOf(key);
    if (id >= m_keys.size())
        m_keys.resize(id + 1);
    Keys& keys = m_keys[id];
    if (keys.first == kNone) {
        keys.first = order;
        return id;
    }
    if (order < keys.first)
        std::swap(order, keys.first);
    std::vector<qint64>& later = laterOf(keys);
    later.insert(std::lower_bound(later.begin(), later.end(), order), order);
    return id;
}

void FirstOccurrences::remove(Id id, qint64 order)
{
    Keys& keys = m_keys[id];
    if (keys.first != order) {
        if (keys.later == 0)
            return;
        std::vector<qint64>& later = m_later[keys.later - 1];
        const auto it = std::lower_bound(later.begin(), later.end(), order);
        if (it != later.end() && *it == order)
            later.erase(it);
    } else if (keys.later == 0) {
        keys.first = kNone;
        return;
    } else {
        std::vector<qint64>& later = m_later[keys.later - 1];
        keys.first = later.front();
        later.erase(later.begin());
    }
    if (m_later[keys.later - 1].empty()) {
        m_freeLater.push_back(keys.later);
        keys.later = 0;
    }
}

void FirstOccurrences::clear()
{
    m_ids.clear();
    m_keys.clear();
    m_later.clear();
    m_freeLater.clear();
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
    const qint64 first = m_keys[*id].first;
    if (first == kNone || first >= bound)
        return std::nullopt;
    return first;
}
