#include "FirstOccurrences.h"

#include <algorithm>

FirstOccurrences::Entry* FirstOccurrences::add(const std::string& key, qint64 order)
{
    const auto [it, added] = m_entries.try_emplace(key, Keys { order, {} });
    if (added)
        return &*it;
    Keys& keys = it->second;
    if (order < keys.first)
        std::swap(order, keys.first);
    keys.later.insert(std::lower_bound(keys.later.begin(), keys.later.end(), order), order);
    return &*it;
}

void FirstOccurrences::remove(Entry* entry, qint64 order)
{
    Keys& keys = entry->second;
    if (keys.first == order) {
        if (keys.later.empty()) {
            // By iterator: the key lives in the entry being erased.
            m_entries.erase(m_entries.find(entry->first));
            return;
        }
        keys.first = keys.later.front();
        keys.later.erase(keys.later.begin());
        return;
    }
    const auto it = std::lower_bound(keys.later.begin(), keys.later.end(), order);
    if (it != keys.later.end() && *it == order)
        keys.later.erase(it);
}

std::optional<qint64> FirstOccurrences::firstBefore(const std::string& key, qint64 bound) const
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->second.first >= bound)
        return std::nullopt;
    return it->second.first;
}
