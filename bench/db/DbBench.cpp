// Times our procedure listing and column-catalog fill against bare ODBC
// loops doing the same catalog calls, on the bench data source (DSN
// QuorvaneBench of a test bed started with --bench; see run.sh). For the
// procedure of 500 parameters it also times generating its class, in the
// same run, against describing it: generating is to stay under a tenth of
// describing. Last, the trial execution of a sample procedure rolled back
// against committed.

#include "BenchSupport.h"
#include "CDatabase.h"
#include "ClassWriters.h"
#include "GenerationRequest.h"
#include "HeaderWriter.h"
#include "ImplementationWriter.h"
#include "InMemorySettingsStore.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ProcedureColumnTable.h"
#include "ResultSetDiscovery.h"
#include "ShowFailures.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Timing {
    double ms;
    size_t items;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeMs(const std::function<size_t()>& work, size_t& items)
{
    auto start = std::chrono::steady_clock::now();
    items = work();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// Runs the contenders in turn, one round after another after a warm-up
// round, so drift in the machine's load hits them alike; medians in ms.
std::vector<Timing> Compare(int runs, const std::vector<std::function<size_t()>>& contenders)
{
    std::vector<std::vector<double>> times(contenders.size());
    std::vector<Timing> result(contenders.size());
    for (int round = 0; round <= runs; ++round)
        for (size_t c = 0; c < contenders.size(); ++c) {
            double ms = TimeMs(contenders[c], result[c].items);
            if (round > 0)
                times[c].push_back(ms);
        }
    for (size_t c = 0; c < contenders.size(); ++c)
        result[c].ms = Median(times[c]);
    return result;
}

// A bare loop: one statement, the catalog call, one bound column (and
// extraColumns more bound after it, read into scratch), SQLFetch until the
// end, each value copied out.
size_t BareLoop(SQLHDBC hdbc, SQLUSMALLINT column,
                const std::function<SQLRETURN(SQLHSTMT)>& catalogCall, int extraColumns = 0)
{
    SQLHSTMT stmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &stmt);
    if (!SQL_SUCCEEDED(catalogCall(stmt))) {
        std::fprintf(stderr, "db_bench: the bare catalog call failed\n");
        std::exit(1);
    }
    char value[256];
    SQLLEN indicator = 0;
    SQLBindCol(stmt, column, SQL_C_CHAR, value, sizeof value, &indicator);
    char scratch[8][256];
    SQLLEN scratchIndicators[8];
    for (int i = 0; i < extraColumns && i < 8; ++i) {
        auto c = static_cast<SQLUSMALLINT>(i + 1 < column ? i + 1 : i + 2);
        SQLBindCol(stmt, c, SQL_C_CHAR, scratch[i], sizeof scratch[i], &scratchIndicators[i]);
    }
    std::vector<std::string> values;
    while (SQL_SUCCEEDED(SQLFetch(stmt)))
        values.emplace_back(indicator == SQL_NULL_DATA ? "" : value);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return values.size();
}

void Report(const char* what, const Timing& ours, const Timing& bare)
{
    std::printf("%-28s ours %9.2f ms (%zu rows)   bare %9.2f ms (%zu rows)   ratio %.3f\n", what,
                ours.ms, ours.items, bare.ms, bare.items, ours.ms / bare.ms);
}

bool OpenSource(CDatabase& db, const char* connectString)
{
    db.SetLoginTimeout(0);
    try {
        db.OpenEx(connectString);
    } catch (const CDBException& e) {
        std::fprintf(stderr, "db_bench: %s\n", e.m_strError.c_str());
        return false;
    }
    db.SetQueryTimeout(0);
    return true;
}

// What the rollback adds to a run, as bare ODBC calls on the connection:
// turning autocommit off and on again, and the rollback itself. Each is a
// round trip to the server, whatever the procedure does.
void ReportTransactionCalls(SQLHDBC hdbc, int runs)
{
    constexpr int kBatch = 200;
    auto setAutocommit = [hdbc](SQLULEN mode) {
        SQLSetConnectAttr(hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), 0);
    };
    std::vector<Timing> calls =
        Compare(runs, {[&] {
                           for (int i = 0; i < kBatch; ++i) {
                               setAutocommit(SQL_AUTOCOMMIT_OFF);
                               setAutocommit(SQL_AUTOCOMMIT_ON);
                           }
                           return size_t{0};
                       },
                       [&] {
                           setAutocommit(SQL_AUTOCOMMIT_OFF);
                           for (int i = 0; i < kBatch; ++i)
                               SQLEndTran(SQL_HANDLE_DBC, hdbc, SQL_ROLLBACK);
                           setAutocommit(SQL_AUTOCOMMIT_ON);
                           return size_t{0};
                       }});
    std::printf(
        "  the transaction calls alone: autocommit off and on %6.1f us, rollback %6.1f us\n",
        1000.0 * calls[0].ms / kBatch, 1000.0 * calls[1].ms / kBatch);
}

// The trial execution of one procedure, a batch of runs per round, rolled
// back and committed in turn.
bool TimeTrialExecution(const char* dsn, const char* procedure, int runs,
                        const ISettingsStore& settings, IUserInteraction& user)
{
    CDatabase db;
    if (!OpenSource(db, dsn))
        return false;
    ProcedureColumnTable table;
    if (!RunShowingFailures(user,
                            [&] { return FillFromCatalog(db, table, procedure, true, settings); }))
        return false;
    const YesNoQuestion yes = [&](const std::string& text) { return user.AskYesNo(text); };
    constexpr int kBatch = 200;
    auto batch = [&](TrialRun run) {
        return [&, run] {
            for (int i = 0; i < kBatch; ++i)
                RunShowingFailures(user,
                                   [&] { return ExecuteProcedure(db, table, settings, yes, run); });
            return static_cast<size_t>(table.FieldCount());
        };
    };
    std::vector<Timing> trial = Compare(runs, {batch(TrialRun::RollBack), batch(TrialRun::Commit)});
    std::printf("trial execution of %-12s rolled back %6.1f us a run   committed %6.1f us a run   "
                "ratio %.3f (goal: at most 1.2) %s\n",
                procedure, 1000.0 * trial[0].ms / kBatch, 1000.0 * trial[1].ms / kBatch,
                trial[0].ms / trial[1].ms, trial[0].ms <= 1.2 * trial[1].ms ? "met" : "MISSED");
    ReportTransactionCalls(db.m_hdbc, runs);
    return true;
}

// A procedure that writes, for the trial execution: an InnoDB insert, then
// a result set of constant size.
bool MakeWritingProcedure()
{
    CDatabase db;
    if (!OpenSource(db, "DSN=QuorvaneTrial"))
        return false;
    for (const char* sql : {"CREATE TABLE bench_rows (id INT, note VARCHAR(20)) ENGINE=InnoDB",
                            "CREATE PROCEDURE bench_writes (IN p_id INT) BEGIN "
                            "INSERT INTO bench_rows VALUES (p_id, 'bench'); SELECT p_id AS id, "
                            "'bench' AS note; END"}) {
        SQLHSTMT stmt = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &stmt);
        SQLRETURN rc =
            SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (!SQL_SUCCEEDED(rc)) {
            std::fprintf(stderr, "db_bench: could not run %s\n", sql);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CDatabase db;
    if (!OpenSource(db, "DSN=QuorvaneBench"))
        return 1;
    InMemorySettingsStore settings;
    SilentUser user("db_bench");
    const std::string kind = "MICROSOFT SQL SERVER";

    auto procedures = [](SQLHSTMT h) {
        return SQLProcedures(h, nullptr, 0, nullptr, 0, nullptr, 0);
    };
    std::vector<Timing> listing =
        Compare(runs, {[&] {
                           ProcedureListing listed;
                           RunShowingFailures(user, [&] {
                               listed = FillProcedureList(db, kind, settings);
                               return listed.ok;
                           });
                           return listed.names.size();
                       },
                       [&] { return BareLoop(db.m_hdbc, 3, procedures); },
                       // The recordset's five columns bound: the driver's share of the difference.
                       [&] { return BareLoop(db.m_hdbc, 3, procedures, 4); }});
    Report("procedure listing", listing[0], listing[1]);
    Report("  against 5 columns bound", listing[0], listing[2]);

    ProcedureColumnTable table;
    auto columns = [](SQLHSTMT h) {
        return SQLProcedureColumns(h, nullptr, 0, nullptr, 0,
                                   reinterpret_cast<SQLCHAR*>(const_cast<char*>("bench\\_wide")),
                                   SQL_NTS, nullptr, 0);
    };
    std::vector<Timing> catalog =
        Compare(runs, {[&] {
                           RunShowingFailures(user, [&] {
                               return FillFromCatalog(db, table, "bench_wide", true, settings);
                           });
                           return static_cast<size_t>(table.RowCount());
                       },
                       [&] { return BareLoop(db.m_hdbc, 4, columns); }});
    Report("column catalog (500 params)", catalog[0], catalog[1]);

    // Generating the class of the procedure just described: its text alone,
    // and both files written as the dialog writes them (into a new folder,
    // replacing the last round's files).
    std::string folder =
        (std::filesystem::temp_directory_path() / "quorvane-db-bench-XXXXXX").string();
    if (mkdtemp(&folder[0]) == nullptr)
        return 1;
    GenerationRequest request;
    CopyTableCounts(request, table);
    request.ClassName = "CBenchWide";
    request.FileName = "BenchWide.cpp";
    request.ProjectDirectory = folder;
    WriterContext context{table, "bench_wide", user, ""};
    std::vector<Timing> generating =
        Compare(runs, {[&] {
                           return ImplementationText(request, table, "bench_wide").size() +
                                  HeaderText(request, table, GuidSuffixFor("")).size();
                       },
                       [&] {
                           const bool written = WriteImplementationFile(request, context).written &&
                                                WriteHeaderFile(request, context).written;
                           return written ? size_t{2} : size_t{0};
                       }});
    std::filesystem::remove_all(folder);
    const double describe = catalog[0].ms;
    std::printf("describe bench_wide %9.2f ms (%d rows)\n", describe, table.RowCount());
    std::printf("generate its text   %9.2f ms (%zu bytes)  ratio to describing %.3f\n",
                generating[0].ms, generating[0].items, generating[0].ms / describe);
    std::printf("generate its files  %9.2f ms (%zu files)  ratio to describing %.3f  "
                "(goal: under 0.1) %s\n",
                generating[1].ms, generating[1].items, generating[1].ms / describe,
                generating[1].ms < describe / 10 ? "met" : "MISSED");

    // A procedure that only reads pays the rollback's three extra server
    // round trips in full; one that writes saves the commit's log flush.
    bool trials = TimeTrialExecution("DSN=QuorvaneSqlServer", "sp_orders", runs, settings, user) &&
                  MakeWritingProcedure() &&
                  TimeTrialExecution("DSN=QuorvaneTrial", "bench_writes", runs, settings, user);
    return trials ? 0 : 1;
}
