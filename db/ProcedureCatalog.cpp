#include "ProcedureCatalog.h"

#include "CStoredProcedures.h"
#include "CSybaseProcSet.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "TextUtil.h"

#include <algorithm>

namespace {

template <typename Recordset, typename Name>
void ReadNames(Recordset& rs, std::vector<std::string>& names, Name&& name)
{
    if (rs.IsBOF())
        return;
    rs.MoveFirst();
    while (!rs.IsEOF()) {
        names.push_back(name(rs));
        rs.MoveNext();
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

bool ListAnywhereProcedures(CDatabase& db, const std::string& sql, std::vector<std::string>& names)
{
    CSybaseProcSet rs(&db);
    if (!rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str(), CRecordset::executeDirect))
        return false;
    ReadNames(rs, names, [](const CSybaseProcSet& r) { return r.m_strName; });
    return true;
}

bool ListCatalogProcedures(CDatabase& db, std::vector<std::string>& names)
{
    CStoredProcedures rs(&db);
    if (!rs.Open(nullptr, nullptr, nullptr, AFX_DB_USE_DEFAULT_TYPE))
        return false;
    ReadNames(rs, names,
              [](const CStoredProcedures& r) { return WithoutGroupNumber(r.m_strProcedureName); });
    return true;
}

ProcedureListing FillProcedureList(CDatabase& db, const std::string& upperDbmsName,
                                   const ISettingsStore& settings)
{
    ProcedureListing listing;
    if (IsAnywhereKind(upperDbmsName))
        listing.ok = ListAnywhereProcedures(db, AnywhereProcedureQuery(settings), listing.names);
    if (IsSqlServerKind(upperDbmsName))
        listing.ok = ListCatalogProcedures(db, listing.names);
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
