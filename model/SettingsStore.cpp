/*
 * Adds defaults and number parsing on top of the raw texts a store's Read supplies, so a missing
 * or malformed number reads as the default.
 */
#include "SettingsStore.h"

#include "TextUtil.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

std::string ISettingsStore::ReadString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const
{
    std::string value;
    return Read(section, key, value) ? value : defaultValue;
}

int ISettingsStore::ReadInt(const std::string& section, const std::string& key,
                            int defaultValue) const
{
    std::string value;
    if (!Read(section, key, value))
        return defaultValue;
    const std::string number = text::Trim(value);
    // Without this test a blank text would pass the checks below and read as 0.
    if (number.empty())
        return defaultValue;
    char* end = nullptr;
    // strtol sets errno only on failure, so an older ERANGE would reject a good number.
    errno = 0;
    const long n = std::strtol(number.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return defaultValue;
    return static_cast<int>(n);
}

void ISettingsStore::WriteInt(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}
