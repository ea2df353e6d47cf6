#pragma once
// The store of the user's own settings on this system: the registry on
// Windows, an INI file through QSettings elsewhere. The tool and the window
// use the same one, so they see each other's values.

#ifdef _WIN32
#include "Win32SettingsStore.h"
using UserSettingsStore = Win32SettingsStore;
#else
#include "QtSettingsStore.h"
using UserSettingsStore = QtSettingsStore;
#endif
