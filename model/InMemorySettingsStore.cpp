/*
 * Settings live in one map keyed by section and key as a pair, so the same key in two sections
 * makes two independent entries.
 */
#include "InMemorySettingsStore.h"

bool InMemorySettingsStore::Read(const std::string& section, const std::string& key,
                                 std::string& value) const
{
    auto it = m_values.find({section, key});
    if (it == m_values.end())
        return false;
    value = it->second;
    return true;
}

void InMemorySettingsStore::WriteString(const std::string& section, const std::string& key,
                                        const std::string& value)
{
    m_values[{section, key}] = value;
    // Counts each call, even one that stores the same text again; Remove leaves the count alone.
    ++m_nWrites;
}

bool InMemorySettingsStore::Contains(const std::string& section, const std::string& key) const
{
    return m_values.count({section, key}) != 0;
}

void InMemorySettingsStore::Remove(const std::string& section, const std::string& key)
{
    m_values.erase({section, key});
}
