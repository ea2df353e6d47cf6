#pragma once
// The trial execution that reveals a procedure's result columns.

#include "CDatabase.h"
#include "ProcedureCall.h"
#include "ProcedureColumnTable.h"
#include "SettingsStore.h"
#include "UserInteraction.h"

#include <string>

// One trial execution: replaces the result-column rows, sets FieldCount and the status text.
bool ExecuteProcedure(CDatabase& db, ProcedureColumnTable& table,
                      const ISettingsStore& settings, IUserInteraction& user);
