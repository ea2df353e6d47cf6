#include "Settings.h"

namespace settings {

std::string ProjectDirKey(int position)
{
    return std::string(kProjectDirKey) + "_" + std::to_string(position);
}

std::string Read(const ISettingsStore& store, const Setting& setting)
{
    return store.ReadString(setting.section, setting.key, setting.stringDefault);
}

int ReadInt(const ISettingsStore& store, const Setting& setting)
{
    return store.ReadInt(setting.section, setting.key, setting.intDefault);
}

void Write(ISettingsStore& store, const Setting& setting, const std::string& value)
{
    store.WriteString(setting.section, setting.key, value);
}

void WriteInt(ISettingsStore& store, const Setting& setting, int value)
{
    store.WriteInt(setting.section, setting.key, value);
}

} // namespace settings
