#pragma once
// The procedure list of the connected database, for the current server kind.

#include "CDatabase.h"
#include "SettingsStore.h"
#include "UserInteraction.h"

#include <string>
#include <vector>

inline constexpr const char* kAnywhereProcedureQuery =
    "SELECT name FROM sysobjects WHERE type = 'p'";
inline constexpr const char* kAnywhereUserProceduresOnly = " AND UID = 1";

// The procedure names for the current server kind, in server order.
// ok == false: a failure was already shown through `user` (the caller empties
// the list and resets the status text). names may hold the rows read before a failure.
struct ProcedureListing {
    bool ok = true;
    std::vector<std::string> names;
};
ProcedureListing FillProcedureList(CDatabase& db, const std::string& upperDbmsName,
                                   const ISettingsStore& settings, IUserInteraction& user);
// The selection after a fill: -1 for none. refreshing: the remembered row (if in range), else 0.
int SelectionAfterFill(bool refreshing, int rememberedRow, int rowCount);

// The sysobjects query; system procedures only when "ShowSP" is set.
std::string AnywhereProcedureQuery(const ISettingsStore& settings);
// Appends the names the query returns. False after a shown failure.
bool ListAnywhereProcedures(CDatabase& db, const std::string& sql,
                            std::vector<std::string>& names, IUserInteraction& user);
// The name as listed: a final ";" followed only by digits (the group number
// SQL Server adds, as in "sp_x;1") is cut off; any other ";" stays, so
// "a;b;1" lists as "a;b" and "a;b" as itself.
std::string WithoutGroupNumber(const std::string& catalogName);
// Appends the SQLProcedures names, each without its group number. False
// after a shown failure.
bool ListCatalogProcedures(CDatabase& db, std::vector<std::string>& names,
                           IUserInteraction& user);
