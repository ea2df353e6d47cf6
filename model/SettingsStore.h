#pragma once
// Per-user settings as the core sees them: strings and integers by section
// and key. Values are read when needed and never cached, so every read sees
// the latest write.

#include <string>

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const = 0;
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    virtual int ReadInt(const std::string& section, const std::string& key,
                        int defaultValue) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& key, int value) = 0;
};
