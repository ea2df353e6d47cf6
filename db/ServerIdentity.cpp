/*
 * Decides from the DBMS name whether the connected server is one the program works with.
 * CheckServer reads the name, upper-cases it and tries both kinds, composing a message only when
 * neither fits. The search is case-sensitive, so other callers of the kind tests must pass an
 * upper-case name too.
 */
#include "ServerIdentity.h"

#include "TextUtil.h"

#include <sqlext.h>

namespace {

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

bool IsSqlServerKind(const std::string& upperDbmsName)
{
    // The shorter text is part of the longer one, so the second test also accepts "MICROSOFT SQL
    // SERVER".
    return Contains(upperDbmsName, kMsSqlServer) || Contains(upperDbmsName, kSqlServer);
}

bool IsAnywhereKind(const std::string& upperDbmsName)
{
    return Contains(upperDbmsName, kSqlAnywhere) ||
           Contains(upperDbmsName, kAdaptiveServerAnywhere);
}

std::string UnsupportedServerMessage(const std::string& dataSourceName,
                                     const std::string& upperDbmsName)
{
    return "DSN: " + dataSourceName + "; DBMS: " + upperDbmsName +
           "\nCurrently QRVN supports MS SQL Server, Sybase SQL Server, Sybase SQL Anywhere, "
           "and\nAdaptive Server Anywhere only.";
}

ServerCheck CheckServer(const CDatabase& db)
{
    ServerCheck check;
    check.dbmsNameUpper = text::ToUpperAscii(db.GetInfoText(SQL_DBMS_NAME));
    check.dataSourceName = db.GetInfoText(SQL_DATA_SOURCE_NAME);
    check.supported = IsSqlServerKind(check.dbmsNameUpper) || IsAnywhereKind(check.dbmsNameUpper);
    if (!check.supported)
        check.message = UnsupportedServerMessage(check.dataSourceName, check.dbmsNameUpper);
    return check;
}
