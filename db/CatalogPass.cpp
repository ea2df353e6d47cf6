/*
 * Sorts the rows of one catalog query by procedure, then rebuilds a parameter table from such rows
 * without another server call. ReadCatalogPass empties the map first, so a false return leaves it
 * empty.
 */
#include "CatalogPass.h"

#include "CStoredProcedureColumns.h"
#include "ProcedureCatalog.h"

bool ReadCatalogPass(CDatabase& db, const char* ownerPattern, const std::set<std::string>& wanted,
                     CatalogPass& pass)
{
    pass.clear();
    // Forward only: the recordset keeps one row at a time, however large
    // the catalog.
    CStoredProcedureColumns rs(&db);
    if (!rs.Open(nullptr, ownerPattern, "%", nullptr, CRecordset::forwardOnly))
        return false;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // A row for "proc;1" is looked up as "proc", so wanted must hold names without group
        // numbers.
        const std::string name = WithoutGroupNumber(rs.m_strProcedureName);
        if (wanted.count(name) == 0)
            continue;
        // Procedures of the same name under different owners share one entry; more than one value
        // in owners reveals such a mix.
        PassedProcedure& procedure = pass[name];
        procedure.rows.push_back(CatalogColumnOf(rs));
        procedure.owners.insert(rs.m_strProcedureOwner);
    }
    return true;
}

void FillFromRows(ProcedureColumnTable& table, const ListedProcedure& procedure,
                  const std::vector<CatalogColumn>& rows, bool withBindings,
                  const ISettingsStore& settings)
{
    table.RemoveAllRows();
    table.SetProcedure(procedure);
    for (size_t row = 0; row < rows.size(); ++row)
        AddCatalogRow(table, static_cast<int>(row), rows[row], withBindings, settings);
    table.SetFilledStatusText();
}
