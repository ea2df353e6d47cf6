#pragma once
// The database commands of quorvane-gen (--connect with --list, --describe,
// --execute). Returns the process's exit status.

#include "GenOptions.h"

class ISettingsStore;
class IUserInteraction;

int RunDatabaseCommand(const GenOptions& options, IUserInteraction& user, ISettingsStore& store);
