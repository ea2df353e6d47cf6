#pragma once
// Per-user settings as the core sees them: strings and integers by section
// and key. Values are read when needed and never cached, so every read sees
// the latest write. A store reads and writes stored texts; what a read
// gives when nothing is stored, and which texts are numbers, is the same
// for every store.

#include <string>

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    // The stored text, or defaultValue when nothing is stored.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The stored number. The whole text, trimmed, must be a decimal number
    // in the range of int; otherwise, and when nothing is stored,
    // defaultValue.
    int ReadInt(const std::string& section, const std::string& key, int defaultValue) const;

    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // Writes the number's decimal text; a store with numbers of its own
    // writes one of those instead.
    virtual void WriteInt(const std::string& section, const std::string& key, int value);

protected:
    // The stored text, or false when nothing is stored.
    virtual bool Read(const std::string& section, const std::string& key,
                      std::string& value) const = 0;
};
