// quorvane-gen's database commands, run as a process against the test bed.

#include "ServerSessions.h"
#include "ToolProcess.h"
#include "WritingProcedure.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the tool as a child process against several ODBC data sources and checks its exit status,
// standard output and standard error. Each test has its own folder and settings file, and SetUp
// writes that file before the test body starts. The tests expect status 0 for success, 1 when the
// data source or procedure stops the work, and 2 when the command line cannot be used. Where a run
// may change data, the rows are counted separately from what the tool prints.
class ToolCommands : public ToolTest {
protected:
    // A section without keys, so a test that writes settings later starts from a known state.
    void SetUp() override { WriteSettings(""); }

    // Opening the stream truncates the file, so each call replaces all earlier settings. The
    // temporary stream closes at the end of the statement, so the text is on disk before the next
    // Tool call. Each line in body brings its own newline.
    void WriteSettings(const std::string& body)
    {
        std::ofstream(settingsFile) << "[Settings]\n" << body;
    }
};

} // namespace

TEST_F(ToolCommands, ListPrintsTheNamesAsTheListShowsThem)
{
    ChildRun r = Tool({"--connect", "DSN=QuorvaneSqlServer", "--list"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names = Lines(r.out);
    // Tied to the contents of the test bed: adding or dropping a listed procedure there changes
    // this number.
    EXPECT_EQ(names.size(), 11u) << r.out;
    // Looked up one by one, so the order of this list is left open.
    for (const char* name : {"sp_orders", "sp with space", "sp_versioned", "fn_add"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    r = Tool({"--connect", "DSN=QuorvaneAnywhere", "--list"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Compared whole, so the order and the final newline count too.
    EXPECT_EQ(r.out, "list_orders\ncount_orders\n");
    // The same source again with one key changed: the two extra names below can only come from the
    // setting. The SQL Server list above shows its sp_ names without it.
    WriteSettings("ShowSP=1\n");
    r = Tool({"--connect", "DSN=QuorvaneAnywhere", "--list"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "list_orders\ncount_orders\nsa_system_helper\nsp_system_info\n");
}

TEST_F(ToolCommands, TenRunsLeaveNoSessionOnTheServer)
{
    // The runs below connect to the database this object names, and the same object does the
    // counting.
    const ServerSessions sessions("quorvane_sessions_tool");
    const int before = sessions.Count();
    // A negative count means that counting failed. Stopping here keeps two failed counts from
    // comparing equal at the end.
    ASSERT_GE(before, 0) << "the server's sessions cannot be counted";
    // One run after another, each process finished before the next starts. A session left behind
    // by each run would add up to ten, which is easy to tell from the count before.
    for (int run = 0; run < 10; ++run) {
        ChildRun r =
            Tool({"--connect", "DSN=QuorvaneSqlServer;DATABASE=" + sessions.Database(), "--list"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Waits instead of counting at once, because a server may drop a session slightly after its
    // client process has ended.
    EXPECT_EQ(sessions.WaitForCountAtMost(before), before);
}

TEST_F(ToolCommands, ConnectionStringFromStandardInput)
{
    ChildRun fromArgument = Tool({"--connect", "DSN=QuorvaneAnywhere", "--list"});
    // A lone - makes the tool read the connection string from standard input. Equal output shows
    // that the first line is used without its carriage return and that the second line does no
    // harm.
    ChildRun fromInput = Tool({"--connect", "-", "--list"}, "DSN=QuorvaneAnywhere\r\nignored\n");
    ASSERT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, fromArgument.out);

    // Empty input counts as a bad command line, hence 2 and not the 1 of a failed connection.
    ChildRun empty = Tool({"--connect", "-", "--list"}, "");
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("no connection string"), std::string::npos) << empty.err;
}

TEST_F(ToolCommands, FailuresPrintTheWindowsTextAndExitNonZero)
{
    // The text names the data source and the DBMS found, so the refusal comes after connecting.
    // Standard output stays empty, so a script reading it gets no partial list.
    ChildRun r = Tool({"--connect", "DSN=QuorvaneMariaDB", "--list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("DSN: QuorvaneMariaDB; DBMS: MARIADB\nCurrently QRVN supports MS SQL "
                         "Server, Sybase SQL Server, Sybase SQL Anywhere, and\nAdaptive Server "
                         "Anywhere only."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");

    // IM002 is the ODBC state for a data source name that is not found. The connection string
    // carries a password to check that the error text does not repeat it.
    r = Tool({"--connect", "DSN=NoSuchQuorvaneSource;PWD=Tool-Secret-9", "--list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("IM002"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Tool-Secret-9"), std::string::npos) << r.err;

    r = Tool({"--connect", "DSN=QuorvaneNoProcedures", "--list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("::SQLProcedures not supported."), std::string::npos) << r.err;

    // The list test finds fn_add on this same source, so being listed does not mean that a name
    // can be executed.
    r = Tool({"--connect", "DSN=QuorvaneSqlServer", "--describe", "fn_add", "--execute"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("fn_add does not exist"), std::string::npos) << r.err;

    // The window offers Execute Procedure for the SQL Server kind only.
    r = Tool({"--connect", "DSN=QuorvaneAnywhere", "--describe", "list_orders", "--execute"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("SQL Server data sources only"), std::string::npos) << r.err;

    // Both of these end in status 2: the first names no command, the second lacks options its
    // command needs.
    r = Tool({"--connect", "DSN=QuorvaneSqlServer"});
    EXPECT_EQ(r.status, 2);
    r = Tool({"--connect", "DSN=QuorvaneSqlServer", "--procedure", "sp_orders"});
    EXPECT_EQ(r.status, 2) << "--class and --dir are needed";
}

TEST_F(ToolCommands, DescribePrintsTheTableAsGeneratorInput)
{
    ChildRun r = Tool({"--connect", "DSN=QuorvaneSqlServer", "--describe", "sp_orders"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json catalog = nlohmann::json::parse(r.out);
    EXPECT_EQ(catalog["procedure"], "sp_orders");
    // Without --execute there are only the three parameter rows, and the field count below is 0:
    // result columns come from --execute.
    EXPECT_EQ(catalog["rows"].size(), 3u);
    EXPECT_EQ(catalog["rows"][2]["scale"], 32484);
    EXPECT_EQ(catalog["counts"]["fields"], 0);

    r = Tool({"--connect", "DSN=QuorvaneSqlServer", "--describe", "sp_orders", "--execute"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json executed = nlohmann::json::parse(r.out);
    // Three parameter rows, then three result columns, so index 3 is the first result column.
    ASSERT_EQ(executed["rows"].size(), 6u);
    EXPECT_EQ(executed["rows"][3]["name"], "id");
    EXPECT_EQ(executed["rows"][3]["kind"], "Result_Col");
    EXPECT_EQ(executed["rows"][3]["nullable"], "No");
    // The whole object is compared, so a missing or additional key fails as well. One input, one
    // inout and one output make the 3 params.
    EXPECT_EQ(executed["counts"],
              nlohmann::json::parse(R"({"fields": 3, "params": 3, "input": 1, "inout": 1,
                                        "output": 1, "returnValue": 0})"));
}

TEST_F(ToolCommands, GeneratingFromTheSourceEqualsGeneratingFromItsDescription)
{
    // Both runs get the same GUID, as a different one in each could make the files differ.
    const std::string guid = "1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D";
    // Both folders are made before the tool writes into them. The paths pass through the shell,
    // hence Quote.
    std::system(("mkdir -p " + Quote(dir + "/direct") + " " + Quote(dir + "/saved")).c_str());
    ChildRun r =
        Tool({"--connect", "DSN=QuorvaneSqlServer", "--procedure", "sp_orders", "--execute",
              "--class", "COrders", "--dir", dir + "/direct", "--guid", guid, "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;

    r = Tool({"--connect", "DSN=QuorvaneSqlServer", "--describe", "sp_orders", "--execute"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the next run reads it.
    std::ofstream(dir + "/orders.json") << r.out;
    r = Tool({"--table", dir + "/orders.json", "--class", "COrders", "--dir", dir + "/saved",
              "--guid", guid, "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;

    // COrders gives files named Orders: the leading C is left out of the file name.
    for (const char* file : {"/Orders.cpp", "/Orders.h"}) {
        std::string direct = ReadBytes(dir + "/direct" + file);
        // Without this check, two files that both read as empty would compare equal.
        EXPECT_FALSE(direct.empty()) << file;
        EXPECT_EQ(direct, ReadBytes(dir + "/saved" + file)) << file;
    }
    // One marker for each of the three parameters.
    EXPECT_NE(ReadBytes(dir + "/direct/Orders.cpp").find("{CALL sp_orders (?,?,?)}"),
              std::string::npos);
}

TEST_F(ToolCommands, ExecuteRollsBackUnlessCommitIsGiven)
{
    // Each execution that is kept adds one row, so Rows() tells what really stayed in the
    // database. Through this test it goes 0 after the rollback, 1 after the commit, 1 after the
    // refusal, 2 after the second commit and 2 at the end.
    WritingProcedure procedure;
    const std::vector<std::string> describe = {"--describe", procedure.Name(), "--execute"};
    auto run = [&](const char* dsn, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--connect", dsn};
        args.insert(args.end(), describe.begin(), describe.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return Tool(args);
    };

    ChildRun rolledBack = run("DSN=QuorvaneTrial", {});
    ASSERT_EQ(rolledBack.status, 0) << rolledBack.err;
    // The columns are found although the run is undone.
    EXPECT_EQ(nlohmann::json::parse(rolledBack.out)["counts"]["fields"], 2);
    EXPECT_EQ(procedure.Rows(), 0);

    ChildRun committed = run("DSN=QuorvaneTrial", {"--commit"});
    ASSERT_EQ(committed.status, 0) << committed.err;
    // Committing changes what stays in the database, not what is printed.
    EXPECT_EQ(committed.out, rolledBack.out);
    EXPECT_EQ(procedure.Rows(), 1);

    // A data source that cannot undo the run: refused, unless --commit.
    ChildRun refused = run("DSN=QuorvaneNoUndo", {});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    // Compared in full: the message has to say that nothing was run and how to run it anyway.
    EXPECT_EQ(refused.err, "The data source cannot undo a trial execution of <" + procedure.Name() +
                               ">, so it was not run. Give --commit to run it and keep what it "
                               "changes.\n");
    EXPECT_EQ(procedure.Rows(), 1);

    ChildRun kept = run("DSN=QuorvaneNoUndo", {"--commit"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, rolledBack.out);
    EXPECT_EQ(procedure.Rows(), 2);

    // Without --execute there is nothing to commit, so this is a command line error and no row is
    // added.
    ChildRun alone =
        Tool({"--connect", "DSN=QuorvaneTrial", "--describe", procedure.Name(), "--commit"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--commit goes with --execute"), std::string::npos) << alone.err;
    EXPECT_EQ(procedure.Rows(), 2);
}

// Some drivers copy a procedure name into a fixed buffer unchecked: a name
// longer than the data source takes is refused before any catalog call.
TEST_F(ToolCommands, AProcedureNameTooLongForTheDataSourceIsRefusedFirst)
{
    const std::string name(521, 'p');
    // Both commands that take a procedure name are tried; the second member is the option the
    // message has to blame.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--connect", "DSN=QuorvaneSqlServer", "--describe", name}, "--describe"},
        {{"--connect", "DSN=QuorvaneSqlServer", "--procedure", name, "--class", "CLong", "--dir",
          dir},
         "--procedure"},
    };
    for (const auto& [args, what] : cases) {
        const ChildRun r = Tool(args);
        EXPECT_EQ(r.status, 2) << r.err;
        // rfind with position 0 yields 0 only if the text begins with this prefix. The limit that
        // follows is left open.
        EXPECT_EQ(r.err.rfind("quorvane-gen: " + what +
                                  ": the procedure name of 521 bytes is "
                                  "longer than the ",
                              0),
                  0u)
            << r.err;
        // A single line shows that no later step added an error of its own.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // CLong would have been written to Long.cpp.
    EXPECT_FALSE(std::ifstream(dir + "/Long.cpp").good());
}

TEST_F(ToolCommands, TrialValuesAndWhatTheRunFound)
{
    // Returns a result set only when p is 5, so the field count shows whether the given value
    // arrived.
    OwnProcedure fiveOnly("IN p INT", "IF p = 5 THEN SELECT p AS five; END IF;");
    OwnProcedure twoSets("", "SELECT 1 AS a; SELECT 2 AS b;");
    auto describe = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--connect", "DSN=QuorvaneTrial", "--describe", name,
                                         "--execute"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Tool(args);
    };
    // The procedures are held by reference and must outlive the table. A fields value of -1 marks
    // a run that fails and prints no description. Notes about the result sets go to standard error
    // even with status 0. The value text is split at its first equals sign, so p= 5 gives p a 5
    // with a blank before it, which still converts.
    const struct {
        const OwnProcedure& procedure;
        std::vector<std::string> extra;
        int status;
        int fields;
        std::string err;
    } cases[] = {
        {fiveOnly, {"--value", "p=5"}, 0, 1, ""},
        {fiveOnly, {"--run", "--value=p= 5"}, 0, 1, ""},
        {fiveOnly, {}, 0, 0, "The procedure returned no result set; the class has no fields.\n"},
        {twoSets, {}, 0, 1, "The procedure returned 2 result sets; the class reads the first.\n"},
        {fiveOnly,
         {"--value", "p=five"},
         1,
         -1,
         "The value <five> given for <p> does not convert: a whole number from -2147483648 to "
         "2147483647 is expected.\n"},
        {fiveOnly,
         {"--value", "@p=5"},
         1,
         -1,
         "The procedure <" + fiveOnly.Name() +
             "> has no input or input/output parameter <@p> to give a value for.\n"},
    };
    for (const auto& c : cases) {
        const ChildRun r = describe(c.procedure.Name(), c.extra);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Exact comparison: for the cases with an empty text, a stray warning fails too.
        EXPECT_EQ(r.err, c.err);
        if (c.fields >= 0)
            EXPECT_EQ(nlohmann::json::parse(r.out)["counts"]["fields"], c.fields) << r.out;
        else
            EXPECT_EQ(r.out, "");
    }
}
