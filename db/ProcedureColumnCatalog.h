#pragma once
// Rebuilds the procedure column table from the procedure-columns catalog.

#include "CDatabase.h"
#include "ProcedureColumnTable.h"
#include "SettingsStore.h"
#include "UserInteraction.h"

#include <string>

// Rebuilds the table for procedureName (sets ProcedureName, rows, counters,
// scales, bindings when withBindings, filled status text). False when a
// database failure was shown through `user`.
bool FillFromCatalog(CDatabase& db, ProcedureColumnTable& table, const std::string& procedureName,
                     bool withBindings, const ISettingsStore& settings, IUserInteraction& user);

// The catalog takes the procedure name as a search pattern: "_", "%" and
// the escape itself are escaped so that the name matches only itself. An
// empty escape leaves the name as it is.
std::string EscapeSearchPattern(const std::string& name, const std::string& escape);
