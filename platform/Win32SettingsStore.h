#pragma once
// The settings store of Windows: by default the per-user registry, key
// HKEY_CURRENT_USER\Software\Brindlecote\Quorvane\<section>, one value per
// key name (strings as REG_SZ, integers as REG_DWORD, the same names and
// texts as the INI file on Linux); or an INI file of the caller's choice
// through the system's profile functions. Every read goes to the registry
// or the file; nothing is cached here.

#include "SettingsStore.h"

#include <string>

class Win32SettingsStore : public ISettingsStore {
public:
    // The user's own settings, in the registry.
    Win32SettingsStore();
    // A settings file of the caller's choice. A new file is made UTF-16, so
    // that any folder name is kept.
    explicit Win32SettingsStore(const std::string& iniFile);

    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;
    // In the registry a number is a REG_DWORD.
    void WriteInt(const std::string& section, const std::string& key, int value) override;

    // The registry key of a section below HKEY_CURRENT_USER.
    static std::string RegistryKey(const std::string& section);

private:
    bool Read(const std::string& section, const std::string& key,
              std::string& value) const override;

    std::wstring m_iniFile; // empty: the registry
};
