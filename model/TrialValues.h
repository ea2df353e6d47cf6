#pragma once
// Values the user gives for the input and in/out parameters of a trial
// execution, by parameter name as the catalog gives it ("@region" where
// the name has its "@"). The window remembers the values last given for
// each data source and procedure in the settings store.

#include "SettingsStore.h"

#include <map>
#include <string>

using TrialValues = std::map<std::string, std::string>;

// The key of a data source's and procedure's values in section
// kTrialValuesSection: both names with every character that a settings
// file could take for a separator written as %XX, joined by ":".
std::string TrialValuesKey(const std::string& dataSource, const std::string& procedure);

// The values as one settings text ("name=value;..." with "%", "=", ";" and
// control characters inside names and values written as %XX), and back.
// Decoding skips an entry without "=".
std::string EncodeTrialValues(const TrialValues& values);
TrialValues DecodeTrialValues(const std::string& text);

TrialValues ReadRememberedValues(const ISettingsStore& store, const std::string& dataSource,
                                 const std::string& procedure);
void RememberValues(ISettingsStore& store, const std::string& dataSource,
                    const std::string& procedure, const TrialValues& values);
