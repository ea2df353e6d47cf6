/*
 * Hands each setting's section, key and default to whichever store the caller passes, so a default
 * is never repeated at the place of use.
 */
#include "Settings.h"

#include <stdexcept>

namespace settings {

const TextSetting& ProjectDir(int position)
{
    // Positions count from 1 and the array from 0: 1 reads the first entry, 10 the last, and 0 or
    // 11 throws before the array is touched.
    if (position < 1 || position > kProjectDirHistoryLimit)
        throw std::out_of_range("project folder history position " + std::to_string(position));
    return kProjectDirs[position - 1];
}

std::string ProjectDirKey(int position)
{
    return ProjectDir(position).key;
}

std::string Read(const ISettingsStore& store, const TextSetting& setting)
{
    return store.ReadString(setting.section, setting.key, setting.defaultValue);
}

int ReadInt(const ISettingsStore& store, const IntSetting& setting)
{
    return store.ReadInt(setting.section, setting.key, setting.defaultValue);
}

void Write(ISettingsStore& store, const TextSetting& setting, const std::string& value)
{
    store.WriteString(setting.section, setting.key, value);
}

void WriteInt(ISettingsStore& store, const IntSetting& setting, int value)
{
    store.WriteInt(setting.section, setting.key, value);
}

} // namespace settings
