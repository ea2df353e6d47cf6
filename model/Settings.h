#pragma once
// Every value the program keeps between runs, declared once with its
// section, key, kind and default. Readers and writers go through these
// helpers so the names and defaults live in one place.

#include "SettingsStore.h"

#include <string>

namespace settings {

enum class Kind { String, Integer };

struct Setting {
    const char* section;
    const char* key;
    Kind kind;
    const char* stringDefault; // for Kind::String
    int intDefault;            // for Kind::Integer
};

inline constexpr const char* kSection = "Settings";

inline constexpr Setting WindowPos{kSection, "WindowPos", Kind::String, "", 0};
inline constexpr Setting ShowSP{kSection, "ShowSP", Kind::Integer, "", 0};
inline constexpr Setting RfxDate{kSection, "RfxDate", Kind::String, "", 0};
inline constexpr Setting RfxTime{kSection, "RfxTime", Kind::String, "", 0};
inline constexpr Setting RfxTimeStamp{kSection, "RfxTimeStamp", Kind::String, "", 0};
inline constexpr Setting InitialDir{kSection, "Initial_Dir", Kind::String, "", 0};
// The home page opened from the About box.
inline constexpr Setting HomePage{kSection, "HomePage", Kind::String,
                                  "https://brindlecote.example/quorvane", 0};
// The data source last chosen in the connection dialog (never its password).
inline constexpr Setting LastDataSource{kSection, "LastDataSource", Kind::String, "", 0};

inline constexpr const char* kProjectDirKey = "ProjectDir";
inline constexpr int kProjectDirHistoryLimit = 10;

// "ProjectDir_1" .. "ProjectDir_10".
std::string ProjectDirKey(int position);

std::string Read(const ISettingsStore& store, const Setting& setting);
int ReadInt(const ISettingsStore& store, const Setting& setting);
void Write(ISettingsStore& store, const Setting& setting, const std::string& value);
void WriteInt(ISettingsStore& store, const Setting& setting, int value);

} // namespace settings
