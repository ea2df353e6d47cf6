#include "DbCommands.h"

#include <cstdio>

int RunDatabaseCommand(const GenOptions&, IUserInteraction&, ISettingsStore&)
{
    std::fprintf(stderr, "quorvane-gen: database access is not available in this build\n");
    return 2;
}
