#pragma once
// The procedure list of the connected database, for the current server kind.

#include "CDatabase.h"
#include "SettingsStore.h"

#include <string>
#include <vector>

inline constexpr const char* kAnywhereProcedureQuery =
    "SELECT name FROM sysobjects WHERE type = 'p'";
inline constexpr const char* kAnywhereUserProceduresOnly = " AND UID = 1";

// The procedure names for the current server kind, in server order.
// ok == false: the connection is closed or the driver did not answer which
// functions it has (the caller empties the list and resets the status
// text). Throws CDBException for a failed call or a missing function.
struct ProcedureListing {
    bool ok = true;
    std::vector<std::string> names;
};
// Said once when a listed name is not UTF-8: the driver converted the
// server's names to another character set.
inline constexpr const char* kNamesNotUtf8Text =
    "Some procedure names from this data source are not valid UTF-8 and are shown with "
    "replacement characters.\nSet the data source's character set to UTF-8 (FreeTDS: "
    "ClientCharset=UTF-8).";
// Whether any of the names is not valid UTF-8.
bool HasNameNotUtf8(const std::vector<std::string>& names);
ProcedureListing FillProcedureList(CDatabase& db, const std::string& upperDbmsName,
                                   const ISettingsStore& settings);
// The selection after a fill: -1 for none. refreshing: the remembered row (if in range), else 0.
int SelectionAfterFill(bool refreshing, int rememberedRow, int rowCount);

// The sysobjects query; system procedures only when "ShowSP" is set.
std::string AnywhereProcedureQuery(const ISettingsStore& settings);
// Appends the names the query returns. False when the connection is
// closed; throws CDBException.
bool ListAnywhereProcedures(CDatabase& db, const std::string& sql, std::vector<std::string>& names);
// The name as listed: a final ";" followed only by digits (the group number
// SQL Server adds, as in "sp_x;1") is cut off; any other ";" stays, so
// "a;b;1" lists as "a;b" and "a;b" as itself.
std::string WithoutGroupNumber(const std::string& catalogName);
// Appends the SQLProcedures names, each without its group number. False
// as CStoredProcedures::Open gives it; throws CDBException.
bool ListCatalogProcedures(CDatabase& db, std::vector<std::string>& names);
