// The database layer on both servers: MariaDB behind the relabelling driver
// and the TDS test server through FreeTDS, one table of cases; and what only
// the TDS server's request log can show (attention, the ODBC 2 catalog call).

#include "CancelSignal.h"
#include "DbTestSupport.h"
#include "ProcedureColumnTable.h"
#include "ServerIdentity.h"
#include "TdsBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sqlext.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Server {
    const char* label;
    std::string dataSource; // what Connect puts after DSN=
};

std::vector<Server> BothServers(const std::string& app)
{
    // Connect adds "DSN=" itself, so substr(4) drops those four characters from the finished
    // string and leaves "QuorvaneTdsSqlServer;UID=quorvane;APP=...". The application name reaches
    // the TDS server only; the MariaDB entry ignores it.
    return {{"MariaDB", "QuorvaneSqlServer"},
            {"TDS", tdsbed::ConnectString("QuorvaneTdsSqlServer", app).substr(4)}};
}

std::string App()
{
    // Each call gives a new name, even within one test. A test that reads the log afterwards must
    // store the result and connect with that same string.
    return tdsbed::UniqueApp(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Collects one cell from the rows whose cell 1, the row's kind, equals kind, such as "Param_Input"
// or "Result_Col"; a null kind takes every row. Table order is kept, so callers can compare whole
// lists.
std::vector<std::string> Column(const ProcedureColumnTable& table, int cell, const char* kind)
{
    std::vector<std::string> out;
    for (int r = 0; r < table.RowCount(); ++r)
        if (kind == nullptr || table.GetCellText(r, 1) == kind)
            out.push_back(table.GetCellText(r, cell));
    return out;
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(BothServers, ListingHoldsTheSampleProceduresCutAtTheGroupNumber)
{
    for (const Server& server : BothServers(App())) {
        SCOPED_TRACE(server.label);
        CDatabase db;
        Connect(db, server.dataSource);
        InMemorySettingsStore settings;
        ScriptedUser user;
        ProcedureListing listing = FillProcedureList(db, kMsSqlServer, settings, user);
        ASSERT_TRUE(listing.ok);
        EXPECT_TRUE(user.messages.empty());
        // Checks for presence rather than an equal list, so other procedures on either server do
        // not disturb the test.
        for (const char* name : {"sp with space", "sp1noparams", "sp_fails", "sp_no_result",
                                 "sp_noparams", "sp_numbers", "sp_orders"})
            EXPECT_TRUE(Has(listing.names, name)) << name;
        // SQL Server's catalog reports names with a group number, as in "sp_orders;1"; a semicolon
        // left in a name means the cut did not happen.
        for (const std::string& name : listing.names)
            EXPECT_EQ(name.find(';'), std::string::npos) << name;
    }
}

TEST(BothServers, DescribeTakesTheNameLiterallyAndReadsEachParameterKind)
{
    struct Case {
        const char* procedure;
        std::vector<std::string> inputs; // input parameter names without "@"
        int parameters;                  // input, output and input/output ones
    };
    // In a catalog search pattern "_" matches any one character, so an unescaped "sp_noparams"
    // would also match sp1noparams. The last case fixes that an unknown name is no failure: the
    // fill succeeds with no parameters and no message.
    const Case cases[] = {
        {"sp_noparams", {}, 0}, // not sp1noparams' decoy
        {"sp_orders", {"p_id"}, 3},
        {"sp with space", {"n"}, 1},
        {"sp_no_such_procedure", {}, 0},
    };
    for (const Server& server : BothServers(App())) {
        CDatabase db;
        Connect(db, server.dataSource);
        InMemorySettingsStore settings;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(server.label) + " " + c.procedure);
            ProcedureColumnTable table;
            ScriptedUser user;
            ASSERT_TRUE(FillFromCatalog(db, table, c.procedure, true, settings, user));
            EXPECT_TRUE(user.messages.empty());
            // SQL Server's parameter names start with "@" and MariaDB's do not. Dropping it turns
            // "@p_id" into "p_id", so one expected list serves both servers.
            std::vector<std::string> inputs = Column(table, 0, "Param_Input");
            for (std::string& name : inputs)
                if (!name.empty() && name[0] == '@')
                    name.erase(0, 1);
            EXPECT_EQ(inputs, c.inputs);
            // Only the sum is compared, so it does not matter whether a server reports a parameter
            // as output or as input/output. On MariaDB sp_orders gives 1 + 1 + 1 = 3.
            EXPECT_EQ(table.InputParamCount() + table.OutputParamCount() + table.InOutParamCount(),
                      c.parameters);
        }
    }
}

TEST(BothServers, TrialFindsTheResultColumnsAndAFailureKeepsItsMessage)
{
    for (const Server& server : BothServers(App())) {
        SCOPED_TRACE(server.label);
        CDatabase db;
        Connect(db, server.dataSource);
        InMemorySettingsStore settings;

        ProcedureColumnTable table;
        ScriptedUser user;
        ASSERT_TRUE(FillFromCatalog(db, table, "sp_orders", true, settings, user));
        ASSERT_TRUE(ExecuteProcedure(db, table, settings, user)) << user.messages.size();
        // The trial adds its result rows to the table that already holds the parameter rows, hence
        // the filter by kind.
        EXPECT_EQ(Column(table, 0, "Result_Col"),
                  (std::vector<std::string>{"id", "label", "amount"}));
        EXPECT_EQ(table.FieldCount(), 3);

        // A fresh table and user keep the first trial out of the checks, so exactly one message
        // must come from the failing call.
        ProcedureColumnTable failing;
        ScriptedUser told;
        ASSERT_TRUE(FillFromCatalog(db, failing, "sp_fails", true, settings, told));
        EXPECT_FALSE(ExecuteProcedure(db, failing, settings, told));
        ASSERT_EQ(told.messages.size(), 1u);
        EXPECT_NE(told.messages[0].text.find("sp_fails refuses to run"), std::string::npos)
            << told.messages[0].text;
        // Starts as the opposite of the expected value, so a call that leaves it unwritten cannot
        // pass. A failed trial has to hand the connection back with autocommit on, or later
        // statements would stay in an open transaction.
        SQLULEN mode = SQL_AUTOCOMMIT_OFF;
        ASSERT_TRUE(
            SQL_SUCCEEDED(SQLGetConnectAttr(db.m_hdbc, SQL_ATTR_AUTOCOMMIT, &mode, 0, nullptr)));
        EXPECT_EQ(mode, SQL_AUTOCOMMIT_ON);
    }
}

// Cancel during a slow call: FreeTDS sends an attention, the server ends the
// call at once, and the connection stays usable.
TEST(TdsServer, CancelDuringASlowCallSendsAnAttention)
{
    const std::string app = App();
    CDatabase db;
    Connect(db, tdsbed::ConnectString("QuorvaneTdsSlow", app).substr(4));
    InMemorySettingsStore settings;
    ProcedureColumnTable table;
    ScriptedUser user;
    ASSERT_TRUE(FillFromCatalog(db, table, "sp_sleeps", true, settings, user));
    CancelSignal signal;
    // The connection is given the address of a local object, so it is set before the worker starts
    // and taken away after the join, before signal goes out of scope.
    db.SetCancelSignal(&signal);
    bool succeeded = true;
    TrialOptions run; // described, nothing would run to be cancelled
    run.describeFirst = false;
    // The lambda captures by reference: until join returns, succeeded, table, user and the
    // connection belong to the worker, and this thread touches only signal.
    std::thread worker([&] { succeeded = ExecuteProcedure(db, table, settings, user, run); });
    // Gives the call time to reach the server. A cancel that came before sp_sleeps was running
    // would leave no attention logged during it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    signal.Cancel();
    worker.join();
    db.SetCancelSignal(nullptr);
    EXPECT_FALSE(succeeded);

    std::vector<nlohmann::json> log = tdsbed::Requests(app);
    // The request kind is tested first because operator[] on a const JSON object needs the key to
    // exist; other entries are never asked for "during".
    auto attention = std::find_if(log.begin(), log.end(), [](const nlohmann::json& e) {
        return e.value("request", "") == "attention" && e["during"].is_object() &&
               e["during"].value("rpc", "").find("sp_sleeps") != std::string::npos;
    });
    EXPECT_NE(attention, log.end()) << "no attention ended the call of sp_sleeps";
    // The trial runs inside a transaction, so the cancelled call must also end in a rollback.
    auto rollback = std::find_if(log.begin(), log.end(), [](const nlohmann::json& e) {
        return e.value("request", "") == "transaction" && e.value("action", "") == "rollback";
    });
    EXPECT_NE(rollback, log.end());

    // Uses the same connection on purpose: leftovers of the cancelled call would make this listing
    // fail or show a message.
    ScriptedUser after;
    EXPECT_TRUE(FillProcedureList(db, kMsSqlServer, settings, after).ok);
    EXPECT_TRUE(after.messages.empty());
}

// The server's owner rule, as SQL Server documents it for sp_sproc_columns:
// with no owner, only the caller's default schema and dbo are searched.
TEST(TdsServer, ProcedureColumnsWithoutAnOwnerFindOnlyTheDefaultSchemaAndDbo)
{
    struct Case {
        const char* user;
        const char* owner; // null: none given
        SQLLEN rows;       // @RETURN_VALUE and @region, or nothing
    };
    // The procedure is found under sales and not under dbo. Without an owner quorvane therefore
    // gets 0 rows, while sales_clerk gets the same 2 rows as an explicit "sales".
    const Case cases[] = {{"quorvane", nullptr, 0},
                          {"quorvane", "sales", 2},
                          {"quorvane", "dbo", 0},
                          {"sales_clerk", nullptr, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + (c.owner ? c.owner : "(no owner)"));
        CDatabase db;
        // Spelled out here because ConnectString always logs in as quorvane, and the user is what
        // this test varies.
        Connect(db, std::string("QuorvaneTdsSqlServer;UID=") + c.user + ";APP=" + App());
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &stmt)));
        std::string owner = c.owner ? c.owner : "";
        std::string name = "sp_region_totals";
        // A null owner means that none was given; in ODBC an empty string is a different request,
        // for procedures without a schema. That is why the pointer, and not just the text, depends
        // on the case.
        ASSERT_TRUE(SQL_SUCCEEDED(SQLProcedureColumns(
            stmt, nullptr, 0, c.owner ? reinterpret_cast<SQLCHAR*>(owner.data()) : nullptr,
            c.owner ? SQL_NTS : 0, reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS, nullptr, 0)));
        SQLLEN rows = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt)))
            ++rows;
        EXPECT_EQ(rows, c.rows);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
}

// What describing without running rests on: FreeTDS turns a prepared plain
// EXEC text into sp_prepare with the metadata option at SQLNumResultCols, and
// the server answers with the result set's columns without running anything;
// a procedure that builds a temporary table cannot be described so.
TEST(TdsServer, PreparedExecTextIsDescribedBySpPrepareWithoutRunning)
{
    struct Case {
        const char* text;
        SQLSMALLINT columns; // -1: SQLNumResultCols fails
    };
    // A count of 0 is a successful description of a procedure without a result set and must stay
    // distinct from -1, where describing failed.
    const Case cases[] = {
        {"EXEC sp_orders ?, ?, ?", 3}, {"EXEC sp_no_result ?", 0}, {"EXEC sp_temp_work", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A name for each case keeps the log checks below from being met by an earlier case's
        // sp_prepare.
        const std::string app = App();
        CDatabase db;
        Connect(db, tdsbed::ConnectString("QuorvaneTdsSqlServer", app).substr(4));
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &stmt)));
        std::string text = c.text;
        // Preparing has to succeed for sp_temp_work too; its failure shows only when the columns
        // are asked for.
        ASSERT_TRUE(
            SQL_SUCCEEDED(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)));
        SQLSMALLINT columns = -1;
        const bool described = SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns));
        // After a failure the output variable is not relied on; the result is set to -1
        // explicitly.
        EXPECT_EQ(described ? columns : SQLSMALLINT(-1), c.columns);
        // Only sp_orders has three columns. Its third shows that precision and scale arrive
        // without a run: size 10 with 2 digits after the point.
        if (c.columns == 3) {
            char name[64];
            SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            ASSERT_TRUE(
                SQL_SUCCEEDED(SQLDescribeCol(stmt, 3, reinterpret_cast<SQLCHAR*>(name), sizeof name,
                                             &length, &type, &size, &digits, &nullable)));
            EXPECT_STREQ(name, "amount");
            EXPECT_EQ(size, 10u);
            EXPECT_EQ(digits, 2);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        std::vector<nlohmann::json> log = tdsbed::Requests(app);
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const nlohmann::json& e) {
            return e.value("name", "") == "sp_prepare";
        }));
        // Either sign counts as a run: a request logged as "exec", or an entry whose "found" is
        // true. Entries without "found" count as false.
        EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const nlohmann::json& e) {
            return e["request"] == "exec" || e.value("found", false);
        })) << "nothing ran";
    }
}

} // namespace
