#pragma once
// The settings store over QSettings in INI format: by default the per-user
// Quorvane.ini of organisation "Brindlecote" under the user's configuration
// folder; or a given INI file. Every read goes to QSettings, nothing is
// cached here.

#include "SettingsStore.h"

#include <memory>
#include <string>

class QSettings;

class QtSettingsStore : public ISettingsStore {
public:
    // The user's own settings file.
    QtSettingsStore();
    // A settings file of the caller's choice.
    explicit QtSettingsStore(const std::string& iniFile);
    ~QtSettingsStore() override;

    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;

    std::string FileName() const;

private:
    bool Read(const std::string& section, const std::string& key,
              std::string& value) const override;

    std::unique_ptr<QSettings> m_settings;
};
