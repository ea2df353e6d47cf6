/*
 * Collects the ODBC data sources by walking the driver manager's list twice, first the user
 * entries and then the system ones. Both passes append to one vector, and the second skips names
 * the first has put there, so their order decides which entry wins.
 */
#include "DataSources.h"

#include "OdbcHandle.h"

#include <sqlext.h>

#include <algorithm>

namespace {

void AppendDataSources(SQLHENV env, SQLUSMALLINT first, bool system,
                       std::vector<DataSourceInfo>& out)
{
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = first;
    // A description too long for its buffer arrives cut off with SQL_SUCCESS_WITH_INFO, which
    // still counts as success here.
    while (SQL_SUCCEEDED(SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                                        sizeof description, &descriptionLength))) {
        std::string text = reinterpret_cast<const char*>(name);
        // A user source hides a system source of the same name (it is the one
        // a connection gets), so each name is listed once.
        bool listed = std::any_of(out.begin(), out.end(),
                                  [&](const DataSourceInfo& s) { return s.name == text; });
        if (!listed)
            out.push_back({text, reinterpret_cast<const char*>(description), system});
        // Continues within the scope the first call chose.
        direction = SQL_FETCH_NEXT;
    }
}

} // namespace

std::vector<DataSourceInfo> ListDataSources()
{
    std::vector<DataSourceInfo> sources;
    EnvHandle env;
    if (!SQL_SUCCEEDED(env.Allocate(SQL_NULL_HANDLE)))
        return sources;
    // The driver manager rejects SQLDataSources on an environment whose ODBC version has not been
    // set.
    SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    AppendDataSources(env.get(), SQL_FETCH_FIRST_USER, false, sources);
    AppendDataSources(env.get(), SQL_FETCH_FIRST_SYSTEM, true, sources);
    return sources;
}
