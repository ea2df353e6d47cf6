/*
 * Lists the data sources and drivers known to the ODBC driver manager, and finds the odbc.ini
 * files it reads. Both listings allocate a short-lived environment, declare ODBC 3 on it and step
 * through the manager's enumeration until a call no longer succeeds, so an ODBC failure shortens
 * or empties the list instead of throwing. The file paths are parsed from what odbcinst prints;
 * environment variables and fixed paths supply whichever path that text does not give.
 */
#include "DataSources.h"

#include "OdbcHandle.h"
#include "TextUtil.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The starting direction picks the group, and SQL_FETCH_NEXT stays within it: a pass begun with
// SQL_FETCH_FIRST_USER never runs on into system sources. That is why one system flag holds for
// the whole pass.
void AppendDataSources(SQLHENV env, SQLUSMALLINT first, bool system,
                       std::vector<DataSourceInfo>& out)
{
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = first;
    while (SQL_SUCCEEDED(SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                                        sizeof description, &descriptionLength))) {
        std::string text = reinterpret_cast<const char*>(name);
        // A user source hides a system source of the same name (it is the one
        // a connection gets), so each name is listed once.
        bool listed = std::any_of(out.begin(), out.end(),
                                  [&](const DataSourceInfo& s) { return s.name == text; });
        if (!listed)
            out.push_back({text, reinterpret_cast<const char*>(description), system});
        direction = SQL_FETCH_NEXT;
    }
}

// An environment of its own for asking the driver manager what it knows;
// false when none could be allocated.
bool AllocateListingEnvironment(EnvHandle& env)
{
    if (!SQL_SUCCEEDED(env.Allocate(SQL_NULL_HANDLE)))
        return false;
    // The version must be set before the environment is used; without it the driver manager
    // refuses the enumeration calls with a sequence error.
    SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return true;
}

} // namespace

std::vector<DataSourceInfo> ListDataSources()
{
    std::vector<DataSourceInfo> sources;
    EnvHandle env;
    if (!AllocateListingEnvironment(env))
        return sources;
    // User sources must be read first, because the duplicate check keeps whichever entry is
    // already in the list.
    AppendDataSources(env.get(), SQL_FETCH_FIRST_USER, false, sources);
    AppendDataSources(env.get(), SQL_FETCH_FIRST_SYSTEM, true, sources);
    return sources;
}

namespace {
// The value of a report line "LABEL......: value", or empty.
std::string ReportValue(const std::string& line, const std::string& label)
{
    if (line.compare(0, label.size(), label) != 0)
        return {};
    // Only dots may stand between the label and the colon. In "USER DATA SOURCES..: /a" the label
    // is 17 characters long and both searches give 19, so the value starts at 21. Any other text
    // in between makes the two positions differ, and the line is rejected.
    const size_t colon = line.find(": ", label.size());
    if (colon == std::string::npos || line.find_first_not_of('.', label.size()) != colon)
        return {};
    std::string value = line.substr(colon + 2);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    return value;
}

DataSourceFiles DefaultDataSourceFiles()
{
    DataSourceFiles files;
    const char* user = std::getenv("ODBCINI");
    const char* home = std::getenv("HOME");
    const char* system = std::getenv("ODBCSYSINI");
    // ODBCINI names the file itself, while ODBCSYSINI names a directory to which "/odbc.ini" is
    // added. A variable set to empty text counts as unset.
    files.user = user && *user ? user : std::string(home ? home : "") + "/.odbc.ini";
    files.system = std::string(system && *system ? system : "/etc") + "/odbc.ini";
    return files;
}
} // namespace

DataSourceFiles ParseOdbcinstReport(const std::string& report)
{
    DataSourceFiles files;
    for (const std::string& line : text::Split(report, '\n')) {
        if (std::string user = ReportValue(line, "USER DATA SOURCES"); !user.empty())
            files.user = user;
        if (std::string system = ReportValue(line, "SYSTEM DATA SOURCES"); !system.empty())
            files.system = system;
    }
    return files;
}

DataSourceFiles DataSourceFilesInUse()
{
    std::string report;
    // If the command cannot be run, report stays empty, no path is parsed, and both defaults apply
    // below.
    if (FILE* pipe = ::popen("odbcinst -j 2>/dev/null", "r")) {
        char buffer[512];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            report.append(buffer, read);
        ::pclose(pipe);
    }
    DataSourceFiles files = ParseOdbcinstReport(report);
    const DataSourceFiles defaults = DefaultDataSourceFiles();
    if (files.user.empty())
        files.user = defaults.user;
    if (files.system.empty())
        files.system = defaults.system;
    return files;
}

std::vector<std::string> ListDrivers()
{
    std::vector<std::string> drivers;
    EnvHandle env;
    if (!AllocateListingEnvironment(env))
        return drivers;
    SQLCHAR name[512];
    SQLCHAR attributes[2048];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDrivers(env.get(), direction, name, sizeof name, &nameLength,
                                    attributes, sizeof attributes, &attributesLength))) {
        drivers.emplace_back(reinterpret_cast<const char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    return drivers;
}
