/*
 * Classifies the connected server by searching its upper-cased DBMS name for the name parts in a
 * constant table, then answers questions about it from the matching row. Trait queries go through
 * ServerKindOf and give false when no row matches, while the two kind tests compare against one
 * fixed row. CheckServer takes the names from the connection and bundles the verdict with the text
 * to show.
 */
#include "ServerIdentity.h"

#include "TextUtil.h"

#include <sqlext.h>

namespace {

// One row per kind of server; adding a kind is adding a row here (and its
// name to UnsupportedServerMessage).
constexpr ServerKind kServerKinds[] = {
    // Microsoft SQL Server and Sybase SQL Server.
    {{kMsSqlServer, kSqlServer}, false, true, false},
    // Sybase SQL Anywhere and Adaptive Server Anywhere.
    {{kSqlAnywhere, kAdaptiveServerAnywhere}, true, false, true},
};
// These references pick rows by position, so reordering kServerKinds or inserting a row ahead of
// them would change what IsSqlServerKind and IsAnywhereKind test.
constexpr const ServerKind& kSqlServerKind = kServerKinds[0];
constexpr const ServerKind& kAnywhereKind = kServerKinds[1];

bool Marks(const ServerKind& kind, const std::string& upperDbmsName)
{
    // The comparison is case-sensitive and the parts are upper case, so a name that was not
    // upper-cased first can be missed.
    for (const char* part : kind.dbmsNameParts)
        if (part && upperDbmsName.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

const ServerKind* ServerKindOf(const std::string& upperDbmsName)
{
    for (const ServerKind& kind : kServerKinds)
        if (Marks(kind, upperDbmsName))
            return &kind;
    return nullptr;
}

bool ListsFromSysobjects(const std::string& upperDbmsName)
{
    const ServerKind* kind = ServerKindOf(upperDbmsName);
    return kind && kind->listsFromSysobjects;
}

bool OffersExecute(const std::string& upperDbmsName)
{
    const ServerKind* kind = ServerKindOf(upperDbmsName);
    return kind && kind->offersExecute;
}

bool IsSqlServerKind(const std::string& upperDbmsName)
{
    return Marks(kSqlServerKind, upperDbmsName);
}

bool IsAnywhereKind(const std::string& upperDbmsName)
{
    return Marks(kAnywhereKind, upperDbmsName);
}

std::string DataSourceNameOf(const CDatabase& db)
{
    const std::string name = db.GetInfoText(SQL_DATA_SOURCE_NAME);
    // A data source name that reads as empty falls back to the database name.
    return name.empty() ? db.GetDatabaseName() : name;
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
    check.supported = ServerKindOf(check.dbmsNameUpper) != nullptr;
    if (!check.supported)
        check.message = UnsupportedServerMessage(check.dataSourceName, check.dbmsNameUpper);
    return check;
}
