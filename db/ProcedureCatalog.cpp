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

template <typename Recordset, typename Procedure>
void ReadProcedures(Recordset& rs, std::vector<ListedProcedure>& procedures, Procedure&& procedure)
{
    if (rs.IsBOF())
        return;
    rs.MoveFirst();
    while (!rs.IsEOF()) {
        procedures.push_back(procedure(rs));
        rs.MoveNext();
    }
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Marks the procedures whose owner a bare name would not find, and gives
// the shown texts.
void QualifyOwners(ProcedureListing& listing, bool anywhereKind, const std::string& userName)
{
    listing.names.reserve(listing.procedures.size());
    for (ListedProcedure& procedure : listing.procedures) {
        procedure.qualified = !IsDefaultOwner(procedure.owner, anywhereKind, userName);
        listing.names.push_back(ShownProcedureName(procedure));
    }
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
    CSybaseProcSet rs(&db);
    if (!rs.Open(CRecordset::forwardOnly, sql.c_str(), CRecordset::executeDirect))
        return false;
    ReadProcedures(rs, procedures, [](const CSybaseProcSet& r) {
        return ListedProcedure(r.m_strOwner, r.m_strName, false);
    });
    return true;
}

bool ListCatalogProcedures(CDatabase& db, std::vector<ListedProcedure>& procedures)
{
    CStoredProcedures rs(&db);
    // Read once from start to end: only the current row is kept.
    if (!rs.Open(nullptr, nullptr, nullptr, CRecordset::forwardOnly))
        return false;
    ReadProcedures(rs, procedures, [](const CStoredProcedures& r) {
        return ListedProcedure(r.m_strProcedureOwner, WithoutGroupNumber(r.m_strProcedureName),
                               false);
    });
    return true;
}

ProcedureListing FillProcedureList(CDatabase& db, const std::string& upperDbmsName,
                                   const ISettingsStore& settings)
{
    ProcedureListing listing;
    const ServerKind* kind = ServerKindOf(upperDbmsName);
    if (!kind)
        return listing;
    if (kind->listsFromSysobjects)
        listing.ok =
            ListAnywhereProcedures(db, AnywhereProcedureQuery(settings), listing.procedures);
    else
        listing.ok = ListCatalogProcedures(db, listing.procedures);
    const bool userIsDefault = kind->userIsDefaultOwner;
    QualifyOwners(listing, userIsDefault,
                  userIsDefault && !listing.procedures.empty() ? db.GetInfoText(SQL_USER_NAME)
                                                               : std::string());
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
    return rememberedRow >= 0 && rememberedRow < rowCount ? rememberedRow : -1;
}
