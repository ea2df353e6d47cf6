#pragma once
// quorvane-gen --project: every class of a project file, generated on one
// connection (or, with --check, compared with the files on disk), and
// --init-project, which writes a project file for a data source.

#include "GenOptions.h"

class ISettingsStore;
class IUserInteraction;

// Generates (or checks) the project's classes in file order. Exit status:
// generating gives 0 when every class was written, 1 when any failed, 2
// for a wrong project file; checking gives 0 when every file matches, 1
// when any differs or is missing, 2 on errors.
int RunProjectCommand(const GenOptions& options, ISettingsStore& store);

// Writes a new project file listing the data source's procedures (those
// matching --match). 0 when written, 1 when not, 2 for a wrong command line.
int RunInitProject(const GenOptions& options, IUserInteraction& user, ISettingsStore& store);
