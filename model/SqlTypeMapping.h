#pragma once
// ODBC 2 SQL type codes to the name of their constant ("SQL_INTEGER") and
// to the member type of the generated class ("long"). The generator compares
// these texts, so they are exact. The date and time member types come from
// the settings, read at every call.

#include "SettingsStore.h"

#include <cstdint>
#include <string>

inline constexpr const char* kTypeUnknown = "<Type_Unknown>";

std::string GetDataTypeText(const ISettingsStore& settings, int32_t sqlType, bool sqlName);
