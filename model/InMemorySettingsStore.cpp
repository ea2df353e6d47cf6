/*
 * Keeps settings as text in a map keyed by section and key together. Numbers are stored as their
 * decimal text, so either read method works on any entry. Both write methods end in WriteString,
 * which counts every write, even one that repeats the old value; removals are not counted.
 */
#include "InMemorySettingsStore.h"

#include <cstdlib>

std::string InMemorySettingsStore::ReadString(const std::string& section, const std::string& key,
                                              const std::string& defaultValue) const
{
    auto it = m_values.find({section, key});
    return it == m_values.end() ? defaultValue : it->second;
}

void InMemorySettingsStore::WriteString(const std::string& section, const std::string& key,
                                        const std::string& value)
{
    m_values[{section, key}] = value;
    ++m_nWrites;
}

int InMemorySettingsStore::ReadInt(const std::string& section, const std::string& key,
                                   int defaultValue) const
{
    auto it = m_values.find({section, key});
    if (it == m_values.end())
        return defaultValue;
    // The default is only for a missing key: text without a leading number reads as 0, and "12px"
    // reads as 12.
    return static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

void InMemorySettingsStore::WriteInt(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

bool InMemorySettingsStore::Contains(const std::string& section, const std::string& key) const
{
    return m_values.count({section, key}) != 0;
}

void InMemorySettingsStore::Remove(const std::string& section, const std::string& key)
{
    m_values.erase({section, key});
}
