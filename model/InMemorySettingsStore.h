#pragma once
// A settings store held in memory: used by tests and by tools that must not
// touch the user's own settings.

#include "SettingsStore.h"

#include <map>
#include <string>
#include <utility>

class InMemorySettingsStore : public ISettingsStore {
public:
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;

    bool Contains(const std::string& section, const std::string& key) const;
    void Remove(const std::string& section, const std::string& key);
    int WriteCount() const { return m_nWrites; }

private:
    bool Read(const std::string& section, const std::string& key,
              std::string& value) const override;

    std::map<std::pair<std::string, std::string>, std::string> m_values;
    int m_nWrites = 0;
};
