#pragma once
// The parameter rows of many procedures from one catalog call: the
// procedure-columns catalog asked once with the name pattern "%", its rows
// split by procedure. A project reads its classes this way instead of with
// one call per class, each of which costs as much as the whole pass on a
// server whose catalog filters names with LIKE over every routine.

#include "CDatabase.h"
#include "ProcedureColumnCatalog.h"
#include "ProcedureColumnTable.h"
#include "SettingsStore.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct PassedProcedure {
    std::vector<CatalogColumn> rows; // in catalog order
    std::set<std::string> owners;    // the PROCEDURE_OWNER values of the rows
};
// By procedure name as listed: the group number (";1") cut off.
using CatalogPass = std::map<std::string, PassedProcedure>;

// Reads the rows of every procedure of the owner pattern (null: no owner,
// the data source's own rule for that) and keeps those of the wanted
// names. False when the driver did not answer whether it has the catalog
// function, or the connection is closed; throws CDBException
// (CDBException::NotSupported for a driver without it).
bool ReadCatalogPass(CDatabase& db, const char* ownerPattern, const std::set<std::string>& wanted,
                     CatalogPass& pass);

// Rebuilds the table for the procedure from rows read before, exactly as
// FillFromCatalog does from a call that returns those rows.
void FillFromRows(ProcedureColumnTable& table, const ListedProcedure& procedure,
                  const std::vector<CatalogColumn>& rows, bool withBindings,
                  const ISettingsStore& settings);
