/*
 * Lists the stored procedures of a connection and prepares them for display. The server kind
 * decides the source: a query on sysobjects or the driver's procedure catalog. Either way the rows
 * are read forward once and handed one by one to a sink, passing first through a wrapper that
 * marks whether the owner must be shown. Collecting a whole list is just one such sink, so
 * streaming and filling give the same procedures in the same order.
 */
#include "ProcedureCatalog.h"

#include "CStoredProcedures.h"
#include "CSybaseProcSet.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "TextUtil.h"

#include <algorithm>

#include <sqlext.h>

#include <cctype>

namespace {

// Standing at BOF right after opening means there are no rows, so the reader leaves before
// MoveFirst. Each row becomes a fresh local that the sink receives by non-const reference, which
// lets a sink change it or move from it without touching the next row.
template <typename Recordset, typename Procedure>
void ReadProcedures(Recordset& rs, const ListedProcedureSink& sink, Procedure&& procedure)
{
    if (rs.IsBOF())
        return;
    rs.MoveFirst();
    while (!rs.IsEOF()) {
        ListedProcedure listed = procedure(rs);
        sink(listed);
        rs.MoveNext();
    }
}

// The sink refers to the caller's vector and must not outlive it.
ListedProcedureSink AppendTo(std::vector<ListedProcedure>& procedures)
{
    return [&procedures](ListedProcedure& procedure) { procedures.push_back(procedure); };
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char above
    // 127 can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string AnywhereProcedureQuery(const ISettingsStore& settings)
{
    std::string sql = kAnywhereProcedureQuery;
    if (settings::ReadInt(settings, settings::ShowSP) == 0)
        sql += kAnywhereUserProceduresOnly;
    return sql;
}

std::string WithoutGroupNumber(const std::string& catalogName)
{
    // The last semicolon decides. "pay;12" has it at 3 with only digits after it and becomes
    // "pay"; "pay;1a" and "pay;", which has nothing after it, come back unchanged.
    const size_t semicolon = catalogName.rfind(';');
    if (semicolon == std::string::npos || semicolon + 1 == catalogName.size())
        return catalogName;
    for (size_t i = semicolon + 1; i < catalogName.size(); ++i)
        if (catalogName[i] < '0' || catalogName[i] > '9')
            return catalogName;
    return catalogName.substr(0, semicolon);
}

bool IsDefaultOwner(const std::string& owner, bool anywhereKind, const std::string& userName)
{
    return owner.empty() || owner == "dbo" || (anywhereKind && EqualNoCase(owner, userName));
}

bool ListAnywhereProcedures(CDatabase& db, const std::string& sql,
                            std::vector<ListedProcedure>& procedures)
{
    return ListAnywhereProcedures(db, sql, AppendTo(procedures));
}

bool ListAnywhereProcedures(CDatabase& db, const std::string& sql, const ListedProcedureSink& sink)
{
    CSybaseProcSet rs(&db);
    if (!rs.Open(CRecordset::forwardOnly, sql.c_str(), CRecordset::executeDirect))
        return false;
    ReadProcedures(rs, sink, [](const CSybaseProcSet& r) {
        return ListedProcedure(r.m_strOwner, r.m_strName, false);
    });
    return true;
}

bool ListCatalogProcedures(CDatabase& db, const ListedProcedureSink& sink)
{
    CStoredProcedures rs(&db);
    // Read once from start to end: only the current row is kept.
    if (!rs.Open(nullptr, nullptr, nullptr, CRecordset::forwardOnly))
        return false;
    ReadProcedures(rs, sink, [](const CStoredProcedures& r) {
        return ListedProcedure(r.m_strProcedureOwner, WithoutGroupNumber(r.m_strProcedureName),
                               false);
    });
    return true;
}

bool ForEachListedProcedure(CDatabase& db, const std::string& upperDbmsName,
                            const ISettingsStore& settings, const ListedProcedureSink& sink)
{
    const ServerKind* kind = ServerKindOf(upperDbmsName);
    // An unrecognized server kind is no failure: the sink is never called and the result is true,
    // so a fill ends with ok set and empty lists.
    if (!kind)
        return true;
    const bool userIsDefault = kind->userIsDefaultOwner;
    // Read before the listing starts: no other call runs on the connection
    // while its rows are fetched.
    const std::string userName =
        userIsDefault && db.IsOpen() ? db.GetInfoText(SQL_USER_NAME) : std::string();
    // Marks the procedures whose owner a bare name would not find.
    const ListedProcedureSink qualified = [&](ListedProcedure& procedure) {
        // The mark must be set before the procedure is passed on, since the receiving sink may
        // build its text from it or move it away.
        procedure.qualified = !IsDefaultOwner(procedure.owner, userIsDefault, userName);
        sink(procedure);
    };
    if (kind->listsFromSysobjects)
        return ListAnywhereProcedures(db, AnywhereProcedureQuery(settings), qualified);
    return ListCatalogProcedures(db, qualified);
}

ProcedureListing FillProcedureList(CDatabase& db, const std::string& upperDbmsName,
                                   const ISettingsStore& settings)
{
    ProcedureListing listing;
    // The shown text has to be taken before the move empties p. Both vectors grow together, so one
    // index serves names and procedures alike.
    listing.ok = ForEachListedProcedure(db, upperDbmsName, settings, [&](ListedProcedure& p) {
        listing.names.push_back(ShownProcedureName(p));
        listing.procedures.push_back(std::move(p));
    });
    return listing;
}

bool HasNameNotUtf8(const std::vector<std::string>& names)
{
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return !text::IsValidUtf8(name); });
}

int SelectionAfterFill(bool refreshing, int rememberedRow, int rowCount)
{
    if (rowCount <= 0)
        return -1;
    if (!refreshing)
        return 0;
    // With 5 rows, a remembered row 4 is selected again, while 5 or -1 gives no selection; a
    // refresh does not fall back to the first row.
    return rememberedRow >= 0 && rememberedRow < rowCount ? rememberedRow : -1;
}
