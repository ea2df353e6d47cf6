#include "ProcedureColumnCatalog.h"

#include "CStoredProcedureColumns.h"
#include "ShowFailures.h"
#include "SqlTypeMapping.h"
#include "TextUtil.h"

#include <sqlext.h>


std::string EscapeSearchPattern(const std::string& name, const std::string& escape)
{
    if (escape.empty())
        return name;
    std::string pattern;
    for (size_t i = 0; i < name.size();) {
        if (name.compare(i, escape.size(), escape) == 0) {
            pattern += escape + escape;
            i += escape.size();
            continue;
        }
        if (name[i] == '_' || name[i] == '%')
            pattern += escape;
        pattern += name[i++];
    }
    return pattern;
}

namespace {

std::string CatalogRowText(CStoredProcedureColumns& rs, ProcedureColumnTable& table,
                           const ISettingsStore& settings)
{
    std::string row = rs.m_strColumnName + "\t";
    row += table.GetColumnKindText(rs.m_nColumnType) + "\t";
    row += GetDataTypeText(settings, rs.m_nDataType, true) + "\t";
    row += GetDataTypeText(settings, rs.m_nDataType, false) + "\t";
    row += text::Decimal(rs.m_nLength) + "\t";
    row += rs.m_nNullable != 0 ? "Yes\t" : "No\t";
    return row;
}

void AddCatalogRows(CStoredProcedureColumns& rs, ProcedureColumnTable& table, bool withBindings,
                    const ISettingsStore& settings)
{
    rs.MoveFirst();
    for (int row = 0; !rs.IsEOF(); ++row) {
        std::string rowText = CatalogRowText(rs, table, settings);
        if (withBindings && table.ParamCount() != table.ReturnValueCount())
            table.ParamBindings().push_back(std::make_unique<CParamBindInfo>(
                rs.m_nColumnType, rs.m_nDataType, rs.m_nPrecision, rs.m_nLength, rs.m_nScale));
        table.AddRowFromText(rowText, row);
        if (table.ParamCount() != 0)
            table.SetScale(row, rs.m_nScale);
        rs.MoveNext();
    }
}

} // namespace

bool FillFromCatalog(CDatabase& db, ProcedureColumnTable& table, const std::string& procedureName,
                     bool withBindings, const ISettingsStore& settings, IUserInteraction& user)
{
    table.RemoveAllRows();
    table.SetProcedureName(procedureName);
    bool result = RunShowingFailures(user, [&] {
        CStoredProcedureColumns rs(&db);
        std::string pattern =
            EscapeSearchPattern(procedureName, db.GetInfoText(SQL_SEARCH_PATTERN_ESCAPE));
        if (rs.Open(nullptr, nullptr, pattern.c_str(), nullptr, AFX_DB_USE_DEFAULT_TYPE, user) &&
            !rs.IsBOF())
            AddCatalogRows(rs, table, withBindings, settings);
        return true;
    });
    table.SetFilledStatusText();
    return result;
}
