// Finding a procedure's result columns by describing it without running it
// (sp_prepare through FreeTDS) against the rolled-back trial execution, on
// the same procedure and the same server: the TDS test server's
// QuorvaneTdsDescribe data source (describe.sh starts it). sp_report
// answers at once; sp_slow_report takes 0.2 s to run, as a report does.
//
//   describe_bench CONNECTION-STRING [RUNS]

#include "BenchSupport.h"
#include "CDatabase.h"
#include "InMemorySettingsStore.h"
#include "ProcedureColumnCatalog.h"
#include "ProcedureColumnTable.h"
#include "ResultSetDiscovery.h"
#include "ShowFailures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One way of finding the columns, in ms; exits when it does not find them
// the way it is meant to.
double FindOnce(CDatabase& db, ProcedureColumnTable& table, const TrialOptions& options,
                bool describe, const ISettingsStore& settings, IUserInteraction& user)
{
    TrialFindings found;
    const auto start = std::chrono::steady_clock::now();
    RunShowingFailures(user, [&] {
        return ExecuteProcedure(
            db, table, settings, [](const std::string&) { return true; }, options, &found);
    });
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (found.described != describe || table.FieldCount() == 0) {
        std::fprintf(stderr, "describe_bench: %s was not %s\n", table.ProcedureName().c_str(),
                     describe ? "described" : "run");
        std::exit(1);
    }
    return took.count();
}

void Compare(CDatabase& db, const char* procedure, int runs, const ISettingsStore& settings,
             IUserInteraction& user)
{
    ProcedureColumnTable table;
    RunShowingFailures(user, [&] { return FillFromCatalog(db, table, procedure, true, settings); });
    TrialOptions describe;
    TrialOptions run;
    run.describeFirst = false;
    std::vector<double> described, ran;
    // Alternating after one warm-up of each, so drift in the load hits both.
    for (int round = 0; round <= runs; ++round) {
        const double d = FindOnce(db, table, describe, true, settings, user);
        const double r = FindOnce(db, table, run, false, settings, user);
        if (round > 0) {
            described.push_back(d);
            ran.push_back(r);
        }
    }
    const double d = Median(described);
    const double r = Median(ran);
    std::printf("%-15s described without running %8.2f ms   rolled-back trial %8.2f ms   "
                "trial / described %6.2f\n",
                procedure, d, r, r / d);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: describe_bench CONNECTION-STRING [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    CDatabase db;
    SilentUser user("describe_bench");
    RunShowingFailures(user, [&] {
        db.SetLoginTimeout(0);
        return db.OpenEx(argv[1]);
    });
    db.SetQueryTimeout(0);
    InMemorySettingsStore settings;
    std::printf("result columns on the TDS test server through FreeTDS, median of %d runs each:\n",
                runs);
    Compare(db, "sp_report", runs, settings, user);
    Compare(db, "sp_slow_report", std::max(1, runs / 3), settings, user);
    return 0;
}
