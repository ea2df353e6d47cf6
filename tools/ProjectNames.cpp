#include "ProjectNames.h"

#include "Generate.h"
#include "NamePattern.h"

#include <set>

namespace {

bool IsIdentifierByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::string ClassNameForProcedure(const std::string& procedure)
{
    std::string name = "C" + procedure;
    for (char& c : name)
        if (!IsIdentifierByte(c))
            c = '_';
    return name;
}

std::vector<ProjectClass> ClassesForProcedures(const std::vector<std::string>& procedures)
{
    std::vector<ProjectClass> classes;
    std::set<std::string> taken;
    for (const std::string& procedure : procedures) {
        const std::string base = ClassNameForProcedure(procedure);
        std::string name = base;
        for (int n = 2; !taken.insert(name).second; ++n)
            name = base + "_" + std::to_string(n);
        ProjectClass c;
        c.procedure = procedure;
        c.className = name;
        c.fileName = DefaultFileName(name);
        classes.push_back(std::move(c));
    }
    return classes;
}

bool MatchesPattern(const std::string& name, const std::string& pattern)
{
    return pattern.empty() || platform::MatchesNamePattern(name, pattern);
}
