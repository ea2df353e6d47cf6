#pragma once
// Rebuilds the procedure column table from the procedure-columns catalog.

#include "CDatabase.h"
#include "CStoredProcedureColumns.h"
#include "ListedProcedure.h"
#include "ProcedureColumnTable.h"
#include "SettingsStore.h"
#include "ShowFailures.h"

#include <cstdint>
#include <string>

// Rebuilds the table for the procedure (sets the procedure and its shown
// name, rows, counters, scales, bindings when withBindings, filled status
// text). The catalog is asked for the name and, when the listing gave one,
// the owner, each matching only itself. A bare name is a procedure without
// owner, asked for with a null owner. False when the
// driver lacks SQLProcedureColumns: the table stays empty, and the caller
// shows ShowProcedureColumnsNotSupported's notice and goes on as after a
// fill. Throws CDBException after the status text is set; the rows read
// before the failure stay.
bool FillFromCatalog(CDatabase& db, ProcedureColumnTable& table, const ListedProcedure& procedure,
                     bool withBindings, const ISettingsStore& settings);

// The notice of a fill that found the driver without SQLProcedureColumns:
// kProcedureColumnsNotSupportedText, no icon.
inline void ShowProcedureColumnsNotSupported(IUserInteraction& user)
{
    ShowNotice(user, {kProcedureColumnsNotSupportedText, true});
}

// The text of one row of the column table, as AddRowFromText takes it:
// name, kind, the SQL and the C type text, length and "Yes"/"No" for
// nullable, each followed by a tab.
std::string ColumnRowText(const std::string& name, const std::string& kind, int32_t sqlType,
                          int32_t length, bool nullable, const ISettingsStore& settings);

// One row of the catalog as the table takes it.
struct CatalogColumn {
    std::string name;
    int32_t columnType = 0;
    int32_t dataType = 0;
    int32_t precision = 0;
    int32_t length = 0;
    int32_t scale = 0;
    int32_t nullable = 0;
};
CatalogColumn CatalogColumnOf(const CStoredProcedureColumns& rs);

// Adds the catalog row as table row number row, with its counters, scale
// and (when withBindings) its binding descriptor, as a fill adds each.
void AddCatalogRow(ProcedureColumnTable& table, int row, const CatalogColumn& column,
                   bool withBindings, const ISettingsStore& settings);

// The catalog takes the procedure name as a search pattern: "_", "%" and
// the escape itself are escaped so that the name matches only itself. An
// empty escape leaves the name as it is.
std::string EscapeSearchPattern(const std::string& name, const std::string& escape);
