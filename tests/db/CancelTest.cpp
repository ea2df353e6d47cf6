// Stopping database work from a second thread through the connection's
// cancel signal, against the test bed: a trial execution that sleeps 30 s,
// catalog queries the test driver holds for 30 s, and a listing whose
// fetches it slows down. The driver logs every SQLCancel it forwards with
// the call the statement was in, so the test sees where the cancel went.

#include "CancelSignal.h"
#include "DbTestSupport.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ResultSetDiscovery.h"
#include "ServerIdentity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

struct CancelCase {
    const char* what;
    const char* dataSource;
    // What the driver's cancel log holds afterwards: SQLCancel reaches a
    // call that waits for the server, and never a fetch.
    const char* cancelsSeen;
    // The work, on the connection; false when it failed (or was cancelled).
    // It runs on a second thread after prepare (if any) has run on this one,
    // so the fixed wait before the cancel does not depend on how long the
    // preparation takes on a loaded machine.
    using Step = std::function<bool(CDatabase&, ProcedureColumnTable&, InMemorySettingsStore&,
                                    ScriptedUser&)>;
    Step prepare;
    Step work;
};

TEST(CancelSignal, StopsRunningWorkWhichThenFailsAsCancelledAndLeavesTheConnectionUsable)
{
    const CancelCase cases[] = {
        {"trial execution of a procedure that sleeps 30 s", "QuorvaneSlow",
         "SQLCancel during SQLExecDirect\n",
         [](CDatabase& db, ProcedureColumnTable& table, InMemorySettingsStore& settings,
            ScriptedUser& user) {
             return FillFromCatalog(db, table, "sp_sleeps", true, settings, user);
         },
         [](CDatabase& db, ProcedureColumnTable& table, InMemorySettingsStore& settings,
            ScriptedUser& user) { return ExecuteProcedure(db, table, settings, user); }},
        {"listing whose catalog query takes 30 s", "QuorvaneSqlServer;CatalogDelayMs=30000",
         "SQLCancel during SQLProcedures\n", nullptr,
         [](CDatabase& db, ProcedureColumnTable&, InMemorySettingsStore& settings,
            ScriptedUser& user) { return FillProcedureList(db, kMsSqlServer, settings, user).ok; }},
        {"describe whose catalog query takes 30 s", "QuorvaneSqlServer;CatalogDelayMs=30000",
         "SQLCancel during SQLProcedureColumns\n", nullptr,
         [](CDatabase& db, ProcedureColumnTable& table, InMemorySettingsStore& settings,
            ScriptedUser& user) {
             return FillFromCatalog(db, table, "sp_fails", true, settings, user);
         }},
        {"listing at 200 ms a row", "QuorvaneSqlServer;FetchDelayMs=200", "", nullptr,
         [](CDatabase& db, ProcedureColumnTable&, InMemorySettingsStore& settings,
            ScriptedUser& user) {
             const ProcedureListing listing = FillProcedureList(db, kMsSqlServer, settings, user);
             EXPECT_LT(listing.names.size(), 5u) << "the listing stopped early";
             return listing.ok;
         }},
    };
    const std::string cancelLog = "/tmp/quorvane-cancel-" + std::to_string(getpid()) + ".log";
    for (const CancelCase& c : cases) {
        std::remove(cancelLog.c_str());
        CDatabase db;
        Connect(db, std::string(c.dataSource) + ";CancelLog=" + cancelLog);
        InMemorySettingsStore settings;
        ScriptedUser user;
        ProcedureColumnTable table;
        if (c.prepare) {
            ASSERT_TRUE(c.prepare(db, table, settings, user)) << c.what;
        }
        CancelSignal signal;
        db.SetCancelSignal(&signal);
        bool succeeded = true;
        std::thread worker([&] { succeeded = c.work(db, table, settings, user); });
        // Long enough for the statement to be running; the work takes far longer.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        signal.Cancel();
        worker.join();
        EXPECT_TRUE(signal.Cancelled()) << c.what;
        EXPECT_FALSE(succeeded) << c.what;
        // How the failure reads depends on where the cancel met the work
        // (an interrupted query, a closed cursor, or the signal's own check).
        EXPECT_FALSE(user.messages.empty()) << c.what;
        for (const ShownMessage& m : user.messages)
            EXPECT_EQ(m.text.find("Invalid cursor state"), std::string::npos) << m.text;
        std::ostringstream seen;
        seen << std::ifstream(cancelLog).rdbuf();
        EXPECT_EQ(seen.str(), c.cancelsSeen) << c.what;

        db.SetCancelSignal(nullptr);
        ScriptedUser after;
        EXPECT_TRUE(FillProcedureList(db, kMsSqlServer, settings, after).ok) << c.what;
        EXPECT_TRUE(db.IsOpen());
        EXPECT_TRUE(after.messages.empty()) << c.what;
    }
    std::remove(cancelLog.c_str());
}

} // namespace
