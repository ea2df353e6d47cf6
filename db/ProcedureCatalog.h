#pragma once
// The procedure list of the connected database, for the current server kind.

#include "CDatabase.h"
#include "ListedProcedure.h"
#include "SettingsStore.h"

#include <functional>
#include <string>
#include <vector>

// The second column is the owner's name.
inline constexpr const char* kAnywhereProcedureQuery =
    "SELECT name, user_name(uid) FROM sysobjects WHERE type = 'p'";
inline constexpr const char* kAnywhereUserProceduresOnly = " AND UID = 1";

// The procedures for the current server kind, in server order.
// ok == false: the connection is closed or the driver did not answer which
// functions it has (the caller empties the list and resets the status
// text). Throws CDBException for a failed call or a missing function.
struct ProcedureListing {
    bool ok = true;
    // The shown text of each procedure.
    std::vector<std::string> names;
    // The same procedures with their owners, in the same order.
    std::vector<ListedProcedure> procedures;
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
// The same procedures, each qualified as FillProcedureList's, handed to
// sink one at a time as they are fetched and none kept (what --list
// prints). Returns what FillProcedureList gives as ok; throws CDBException.
using ListedProcedureSink = std::function<void(ListedProcedure&)>;
bool ForEachListedProcedure(CDatabase& db, const std::string& upperDbmsName,
                            const ISettingsStore& settings, const ListedProcedureSink& sink);
// The selection after a fill: -1 for none. refreshing: the remembered row (if in range), else 0.
int SelectionAfterFill(bool refreshing, int rememberedRow, int rowCount);

// The sysobjects query; system procedures only when "ShowSP" is set.
std::string AnywhereProcedureQuery(const ISettingsStore& settings);
// Whether a bare name finds a procedure of this owner, so that its owner
// need not be shown or called: no owner, "dbo", and on the Anywhere kinds
// also the connected user (userName, as SQL_USER_NAME gives it; letter case
// aside, as those servers compare user names).
bool IsDefaultOwner(const std::string& owner, bool anywhereKind, const std::string& userName);

// Appends the procedures the query returns (name, then the owner when the
// query gives a second column), none of them qualified yet. False when the
// connection is closed; throws CDBException.
bool ListAnywhereProcedures(CDatabase& db, const std::string& sql,
                            std::vector<ListedProcedure>& procedures);
bool ListAnywhereProcedures(CDatabase& db, const std::string& sql, const ListedProcedureSink& sink);
// The name as listed: a final ";" followed only by digits (the group number
// SQL Server adds, as in "sp_x;1") is cut off; any other ";" stays, so
// "a;b;1" lists as "a;b" and "a;b" as itself.
std::string WithoutGroupNumber(const std::string& catalogName);
// Hands sink the SQLProcedures rows, each name without its group number,
// with PROCEDURE_OWNER, none of them qualified yet. False as
// CStoredProcedures::Open gives it; throws CDBException.
bool ListCatalogProcedures(CDatabase& db, const ListedProcedureSink& sink);
