/*
 * Turns procedure names into class entries and picks the listed procedures a project still lacks.
 * NewProcedures filters a listing by the project's patterns, and ClassesForProcedures gives names
 * their classes and files, avoiding those already in use. Both work on the values passed in and
 * keep no state.
 */
#include "ProjectNames.h"

#include "Generate.h"
#include "GeneratorNames.h"
#include "NamePattern.h"

#include <algorithm>
#include <set>

namespace {

// Spelled-out ranges do not depend on the locale, and bytes outside ASCII fail them whether char
// is signed or not.
bool IsIdentifierByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

// The leading "C" keeps a name such as "2x" from starting with a digit. "dbo.get x" becomes
// "Cdbo_get_x"; a two-byte UTF-8 letter becomes two underscores.
std::string ClassNameForProcedure(const std::string& procedure)
{
    std::string name = "C" + procedure;
    for (char& c : name)
        if (!IsIdentifierByte(c))
            c = '_';
    return name;
}

std::vector<ProjectClass> ClassesForProcedures(const std::vector<std::string>& procedures,
                                               const std::vector<ProjectClass>& existing)
{
    std::vector<ProjectClass> classes;
    std::set<std::string> taken, takenFiles;
    for (const ProjectClass& c : existing) {
        taken.insert(c.className);
        takenFiles.insert(c.fileName);
        takenFiles.insert(HeaderFileName(c.fileName));
    }
    // A class name is free only if its derived source and header names are free too, since an
    // existing class may use a file unrelated to its name.
    const auto free = [&](const std::string& name) {
        const std::string file = DefaultFileName(name);
        return taken.count(name) == 0 && takenFiles.count(file) == 0 &&
               takenFiles.count(HeaderFileName(file)) == 0;
    };
    for (const std::string& procedure : procedures) {
        const std::string base = ClassNameForProcedure(procedure);
        std::string name = base;
        // Different procedures can share a base: "a.b" and "a b" both give "Ca_b", so the second
        // becomes "Ca_b_2".
        for (int n = 2; !free(name); ++n)
            name = base + "_" + std::to_string(n);
        taken.insert(name);
        takenFiles.insert(DefaultFileName(name));
        takenFiles.insert(HeaderFileName(DefaultFileName(name)));
        ProjectClass c;
        c.procedure = procedure;
        c.className = name;
        c.fileName = DefaultFileName(name);
        classes.push_back(std::move(c));
    }
    return classes;
}

std::vector<std::string> NewProcedures(const Project& project,
                                       const std::vector<std::string>& listed)
{
    std::vector<std::string> found;
    if (project.include.empty())
        return found;
    std::set<std::string> seen;
    for (const ProjectClass& c : project.classes)
        seen.insert(c.procedure);
    const auto matchesAny = [](const std::string& name, const std::vector<std::string>& patterns) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&](const std::string& p) { return MatchesPattern(name, p); });
    };
    // The insert comes last, so only names that passed the other tests are marked as seen; it also
    // drops repeats in the listing.
    for (const std::string& name : listed)
        if (matchesAny(name, project.include) && !matchesAny(name, project.exclude) &&
            IsWritableName(name) && seen.insert(name).second)
            found.push_back(name);
    return found;
}

bool MatchesPattern(const std::string& name, const std::string& pattern)
{
    return pattern.empty() || platform::MatchesNamePattern(name, pattern);
}
