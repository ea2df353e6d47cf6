/*
 * Fills the procedure column table from the driver's SQLProcedureColumns catalog. A fill empties
 * the table, escapes name and owner so that they are not read as patterns, then turns each catalog
 * row into a tab-separated text row, plus a binding descriptor and a scale where they apply. The
 * descriptors are what a trial execution later binds its parameter markers from, so their order
 * and names matter beyond the display.
 */
#include "ProcedureColumnCatalog.h"

#include "CStoredProcedureColumns.h"
#include "SqlTypeMapping.h"
#include "TextUtil.h"

#include <sqlext.h>

std::string EscapeSearchPattern(const std::string& name, const std::string& escape)
{
    // This return is also what lets the loop end: an empty escape would match at every position
    // and advance i by 0.
    if (escape.empty())
        return name;
    std::string pattern;
    for (size_t i = 0; i < name.size();) {
        // The escape is tested first and skipped whole, so its own characters are not escaped
        // again. With a backslash as escape, "a_b" becomes "a\_b" and "a\b" becomes "a\\b".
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

std::string ColumnRowText(const std::string& name, const std::string& kind, int32_t sqlType,
                          int32_t length, bool nullable, const ISettingsStore& settings)
{
    std::string row = name + "\t" + kind + "\t";
    row += GetDataTypeText(settings, sqlType, true) + "\t";
    row += GetDataTypeText(settings, sqlType, false) + "\t";
    row += text::Decimal(length) + "\t";
    row += nullable ? "Yes\t" : "No\t";
    return row;
}

CatalogColumn CatalogColumnOf(const CStoredProcedureColumns& rs)
{
    return CatalogColumn{rs.m_strColumnName, rs.m_nColumnType, rs.m_nDataType, rs.m_nPrecision,
                         rs.m_nLength,       rs.m_nScale,      rs.m_nNullable};
}

void AddCatalogRow(ProcedureColumnTable& table, int row, const CatalogColumn& column,
                   bool withBindings, const ISettingsStore& settings)
{
    // Nullability 2, which is ODBC's "unknown", is shown as "Yes" because only 0 counts as not
    // nullable.
    std::string rowText =
        ColumnRowText(column.name, table.GetColumnKindText(column.columnType), column.dataType,
                      column.length, column.nullable != 0, settings);
    // No descriptor is made while the parameters counted are all return values, as with counts 1
    // and 1. Trial execution finds descriptors by position, so an extra one here would shift every
    // later marker.
    if (withBindings && table.ParamCount() != table.ReturnValueCount()) {
        table.ParamBindings().push_back(std::make_unique<CParamBindInfo>(
            column.columnType, column.dataType, column.precision, column.length, column.scale));
        // Trial values find their parameter by this name.
        table.ParamBindings().back()->Name = column.name;
    }
    table.AddRowFromText(rowText, row);
    if (table.ParamCount() != 0)
        table.SetScale(row, column.scale);
}

namespace {

void AddCatalogRows(CStoredProcedureColumns& rs, ProcedureColumnTable& table, bool withBindings,
                    const ISettingsStore& settings)
{
    rs.MoveFirst();
    for (int row = 0; !rs.IsEOF(); ++row) {
        AddCatalogRow(table, row, CatalogColumnOf(rs), withBindings, settings);
        rs.MoveNext();
    }
}

} // namespace

bool FillFromCatalog(CDatabase& db, ProcedureColumnTable& table, const ListedProcedure& procedure,
                     bool withBindings, const ISettingsStore& settings)
{
    table.RemoveAllRows();
    table.SetProcedure(procedure);
    try {
        CStoredProcedureColumns rs(&db);
        const std::string escape = db.GetInfoText(SQL_SEARCH_PATTERN_ESCAPE);
        const std::string name = EscapeSearchPattern(procedure.name, escape);
        const std::string owner = EscapeSearchPattern(procedure.owner, escape);
        // An absent owner goes as null, which does not restrict the search; an empty string would
        // ask for procedures that have no schema. If Open gives false or there are no rows, the
        // table stays empty and the fill still returns true.
        if (rs.Open(nullptr, procedure.owner.empty() ? nullptr : owner.c_str(), name.c_str(),
                    nullptr, AFX_DB_USE_DEFAULT_TYPE) &&
            !rs.IsBOF())
            AddCatalogRows(rs, table, withBindings, settings);
    } catch (const CDBException& e) {
        // Every way out sets the status text, so it also describes a table left partly filled by a
        // failure.
        table.SetFilledStatusText();
        if (e.m_bNotSupported)
            return false;
        throw;
    } catch (...) {
        table.SetFilledStatusText();
        throw;
    }
    table.SetFilledStatusText();
    return true;
}
