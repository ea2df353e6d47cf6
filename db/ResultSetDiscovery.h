#pragma once
// The trial execution that reveals a procedure's result columns.

#include "CDatabase.h"
#include "ProcedureCall.h"
#include "ProcedureColumnTable.h"
#include "SettingsStore.h"
#include "UserInteraction.h"

#include <string>

// What a trial execution leaves in the database.
enum class TrialRun {
    RollBack, // runs inside a transaction that is rolled back afterwards
    Commit,   // keeps whatever the procedure did
};

// The question asked when a rollback was wanted and the data source cannot
// undo the run.
std::string CannotUndoQuestion(const std::string& procedureName);

// One trial execution: replaces the result-column rows, sets FieldCount and
// the status text. With RollBack, autocommit is off while the procedure
// runs; the work is rolled back and autocommit is on again before the call
// returns, on every path. When the data source cannot undo the run, the
// user is asked CannotUndoQuestion through runAnyway: Yes runs it as Commit
// does, No returns false and leaves the table as it was. A failure of the
// run, or else of the rollback, throws CDBException once the transaction
// has ended and the status text is set.
bool ExecuteProcedure(CDatabase& db, ProcedureColumnTable& table, const ISettingsStore& settings,
                      const YesNoQuestion& runAnyway, TrialRun run = TrialRun::RollBack);
