#pragma once
// Finding a procedure's result columns: described without running it where
// the data source can, else by a trial execution.

#include "CDatabase.h"
#include "ProcedureCall.h"
#include "ProcedureColumnTable.h"
#include "SettingsStore.h"
#include "TrialValues.h"
#include "UserInteraction.h"

#include <string>

// What a trial execution leaves in the database.
enum class TrialRun {
    RollBack, // runs inside a transaction that is rolled back afterwards
    Commit,   // keeps whatever the procedure did
};

// How the result columns are found.
struct TrialOptions {
    // A plain run, rolled back or kept, after asking for a description.
    TrialOptions(TrialRun trialRun = TrialRun::RollBack) : run(trialRun) {}

    TrialRun run;
    // First ask the data source to describe the columns without running
    // the procedure; only when it cannot (no columns, or a failure) does
    // the trial execution run.
    bool describeFirst = true;
    // The SQL Server kinds describe the plain-text EXEC (their drivers
    // prepare it, where they send the call escape as a remote call);
    // other data sources the call escape.
    bool sqlServerKind = true;
    // Values for input and in/out parameters, by name; the others get
    // placeholders.
    TrialValues values;
};

// What the trial found besides the columns.
struct TrialFindings {
    bool described = false; // found without running the procedure
    int resultSets = -1;    // the result sets a run returned; -1 when nothing ran
};

inline constexpr const char* kDescribedWithoutRunningText =
    "Described without running the procedure.";
inline constexpr const char* kNoResultSetText =
    "The procedure returned no result set; the class has no fields.";
// "The procedure returned N result sets; the class reads the first."
std::string ManyResultSetsText(int resultSets);

// The line a run's result sets deserve: none, or more than one; empty for
// exactly one and when nothing ran.
std::string ResultSetsText(const TrialFindings& findings);

// The question asked when a rollback was wanted and the data source cannot
// undo the run.
std::string CannotUndoQuestion(const std::string& procedureName);

// Finds the result columns: replaces the result-column rows, sets
// FieldCount and the status text (the filled text, followed by what the
// trial found: described without running, no result set, or how many).
// Values that name no input parameter, or do not convert, are refused
// with CDBException before anything is sent, the table unchanged.
// With describeFirst, the call is prepared and described; one or more
// columns end the work there, nothing having run. Otherwise the procedure
// runs once. With RollBack, autocommit is off while it runs; the work is
// rolled back and autocommit is on again before the call returns, on
// every path. When the data source cannot undo the run, the user is asked
// CannotUndoQuestion through runAnyway: Yes runs it as Commit does, No
// returns false and leaves the table as it was. After the columns of the
// first result, the run's further results are counted. A failure of the
// run, or else of the rollback, throws CDBException once the transaction
// has ended and the status text is set. findings, when given, receives
// what was found.
bool ExecuteProcedure(CDatabase& db, ProcedureColumnTable& table, const ISettingsStore& settings,
                      const YesNoQuestion& runAnyway, const TrialOptions& options = {},
                      TrialFindings* findings = nullptr);
