#pragma once
// The classes a new project file proposes for a data source's procedures.

#include "ProjectFile.h"

#include <string>
#include <vector>

// "C" and the procedure name with every byte that cannot be part of a C++
// identifier (anything but ASCII letters, digits and "_") made "_".
std::string ClassNameForProcedure(const std::string& procedure);

// One class per procedure, in the given order: the class names above, made
// unique by "_2", "_3" ... after the name where one is already taken (by
// these or by the existing classes, whose files are taken too); the file
// names the Generate Class dialog derives from them.
std::vector<ProjectClass> ClassesForProcedures(const std::vector<std::string>& procedures,
                                               const std::vector<ProjectClass>& existing = {});

// The listed procedures that belong in the project and have no class: with
// "include" patterns, each name that matches one of them and none of
// "exclude", once, in listing order, leaving out names a project file
// cannot hold. None without "include".
std::vector<std::string> NewProcedures(const Project& project,
                                       const std::vector<std::string>& listed);

// Whether the name matches a shell-style pattern ("*", "?", "[...]"), letter
// case counting; an empty pattern matches every name.
bool MatchesPattern(const std::string& name, const std::string& pattern);
