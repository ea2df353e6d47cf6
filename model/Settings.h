#pragma once
// Every value the program keeps between runs, declared once with its
// section, key, type and default. Readers and writers go through these
// helpers, which take only a setting of their own type, so reading a number
// as text (or the other way round) does not compile.

#include "SettingsStore.h"
#include "Version.h"

#include <string>

namespace settings {

template <class T> struct Setting {
    const char* section;
    const char* key;
    T defaultValue;
};

using TextSetting = Setting<std::string>;
using IntSetting = Setting<int>;

inline constexpr const char* kSection = "Settings";

inline const TextSetting WindowPos{kSection, "WindowPos", ""};
inline constexpr IntSetting ShowSP{kSection, "ShowSP", 0};
// 1: the trial execution is rolled back; 0: it keeps what the procedure did.
inline constexpr IntSetting RollbackTrial{kSection, "RollbackTrial", 1};
// 1: the result columns are first asked for without running the procedure,
// where the data source can describe them; 0: the trial execution runs.
inline constexpr IntSetting DescribeFirst{kSection, "DescribeFirst", 1};
// The trial values last given, one key per data source and procedure
// (TrialValuesKey in TrialValues.h).
inline constexpr const char* kTrialValuesSection = "TrialValues";
inline const TextSetting RfxDate{kSection, "RfxDate", ""};
inline const TextSetting RfxTime{kSection, "RfxTime", ""};
inline const TextSetting RfxTimeStamp{kSection, "RfxTimeStamp", ""};
inline const TextSetting InitialDir{kSection, "Initial_Dir", ""};
// The home page opened from the About box.
inline const TextSetting HomePage{kSection, "HomePage", kQuorvaneHomePage};
// Seconds the window's login waits for the server (0: no limit).
inline constexpr IntSetting LoginTimeout{kSection, "LoginTimeout", 30};
// The data source last chosen in the connection dialog (never its password).
inline const TextSetting LastDataSource{kSection, "LastDataSource", ""};

// The project-folder history, newest first: "ProjectDir_1" .. "ProjectDir_10".
inline constexpr const char* kProjectDirKey = "ProjectDir";
inline constexpr int kProjectDirHistoryLimit = 10;
inline const TextSetting kProjectDirs[kProjectDirHistoryLimit] = {
    {kSection, "ProjectDir_1", ""},  {kSection, "ProjectDir_2", ""}, {kSection, "ProjectDir_3", ""},
    {kSection, "ProjectDir_4", ""},  {kSection, "ProjectDir_5", ""}, {kSection, "ProjectDir_6", ""},
    {kSection, "ProjectDir_7", ""},  {kSection, "ProjectDir_8", ""}, {kSection, "ProjectDir_9", ""},
    {kSection, "ProjectDir_10", ""},
};

// The history entry at position 1 .. kProjectDirHistoryLimit.
const TextSetting& ProjectDir(int position);
std::string ProjectDirKey(int position);

std::string Read(const ISettingsStore& store, const TextSetting& setting);
int ReadInt(const ISettingsStore& store, const IntSetting& setting);
void Write(ISettingsStore& store, const TextSetting& setting, const std::string& value);
void WriteInt(ISettingsStore& store, const IntSetting& setting, int value);

} // namespace settings
