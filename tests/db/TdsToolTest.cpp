// quorvane-gen through FreeTDS against the TDS test server: the road a user
// with SQL Server or Sybase takes, with the server's request log as witness.

#include "SilentPort.h"
#include "TdsBed.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the tool as a child process and judges it by exit status, output and generated files, then
// by what the server logged under this test's app name. Several tool runs in one test share that
// log, so the point at which a test reads it matters.
class TdsTool : public ToolTest {
protected:
    void SetUp() override
    {
        // The settings file is written anew with an empty section before any tool run, so a test
        // starts without stored settings.
        std::ofstream(settingsFile) << "[Settings]\n";
        app = tdsbed::UniqueApp(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The app name travels inside the connect string; a run started without it could not be found
    // again in the request log.
    std::string Connect(const std::string& dsn = "QuorvaneTdsSqlServer") const
    {
        return tdsbed::ConnectString(dsn, app);
    }

    // Runs --describe with the extra arguments placed last and parses standard output. The last
    // argument of parse turns exceptions off, so broken output gives a discarded value for which
    // is_object() is false; callers assert on that before reading fields. A nonzero exit is
    // reported here without ending the test.
    nlohmann::json Describe(const std::string& procedure, std::vector<std::string> more = {},
                            const std::string& dsn = "QuorvaneTdsSqlServer")
    {
        std::vector<std::string> args = {"--connect", Connect(dsn), "--describe", procedure};
        args.insert(args.end(), more.begin(), more.end());
        ChildRun run = Tool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out, nullptr, false);
    }

    std::string app;
};

TEST_F(TdsTool, ListAsksTheServersCatalogProcedureAndPrintsEveryProcedure)
{
    ChildRun run = Tool({"--connect", Connect(), "--list"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Names are looked up one by one and not compared as a whole list, so the catalog may hold
    // more. Procedures of dbo are printed bare, those of another owner with the owner in front.
    std::vector<std::string> names = Lines(run.out);
    // The catalog's procedures, dbo's and the sales schema's alike.
    for (const char* name : {"sp_noparams", "sp1noparams", "sp_orders", "sp with space",
                             "sp_writes", "sales.sp_region_totals"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    std::vector<std::string> requests = tdsbed::RequestSummary(app);
    EXPECT_NE(std::find(requests.begin(), requests.end(), "rpc ..sp_stored_procedures"),
              requests.end());
}

TEST_F(TdsTool, ListsTenThousandProcedures)
{
    ChildRun run = Tool({"--connect", Connect("QuorvaneTdsBench"), "--list"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names = Lines(run.out);
    // The size is asserted first because front() and back() on an empty vector are undefined. The
    // numbers are padded to five digits, so text order and number order agree from 00001 to 10000.
    ASSERT_EQ(names.size(), 10000u);
    EXPECT_EQ(names.front(), "bench_proc_00001");
    EXPECT_EQ(names.back(), "bench_proc_10000");
}

// The LOGINACK's program name is what FreeTDS reports as the DBMS name: the
// server kinds the program supports are accepted, another is refused.
TEST_F(TdsTool, ServerKindDecidesBetweenListingAndRefusal)
{
    // The dbms text is compared just for the refused kind, where it must appear in the error; in
    // the accepted rows it tells the reader which name the server gives.
    struct Case {
        const char* dsn;
        bool accepted;
        const char* dbms;
    };
    // The Anywhere kind lists from the sysobjects view, the SQL Server kind
    // through SQLProcedures.
    for (const Case& c : {Case{"QuorvaneTdsSqlServer", true, "MICROSOFT SQL SERVER"},
                          Case{"QuorvaneTdsSybase", true, "SQL SERVER"},
                          Case{"QuorvaneTdsSqlAnywhere", true, "SYBASE SQL ANYWHERE"},
                          Case{"QuorvaneTdsAnywhere", true, "ADAPTIVE SERVER ANYWHERE"},
                          Case{"QuorvaneTdsUnsupported", false, "ADAPTIVE SERVER ENTERPRISE"}}) {
        SCOPED_TRACE(c.dsn);
        ChildRun run = Tool({"--connect", Connect(c.dsn), "--list"});
        if (c.accepted) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("sp_orders"), std::string::npos);
        } else {
            // A refusal must name both the data source and the DBMS it met, and leave standard
            // output empty, so that nothing can be taken for a list of procedures.
            EXPECT_NE(run.status, 0);
            EXPECT_NE(run.err.find(std::string("DSN: ") + c.dsn + "; DBMS: " + c.dbms),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST_F(TdsTool, DescribeReadsTheParametersAsAnOdbc2Caller)
{
    nlohmann::json table = Describe("sp_orders");
    ASSERT_TRUE(table.is_object());
    std::vector<std::pair<std::string, std::string>> rows;
    // Reduces the rows to name and kind, so that one comparison covers the number of rows, their
    // order and the direction of each parameter.
    for (const nlohmann::json& row : table["rows"])
        rows.emplace_back(row["name"], row["kind"]);
    std::vector<std::pair<std::string, std::string>> expected = {{"@RETURN_VALUE", "Return_Value"},
                                                                 {"@p_id", "Param_Input"},
                                                                 {"@p_total", "Param_Input_Output"},
                                                                 {"@p_note", "Param_Input_Output"}};
    EXPECT_EQ(rows, expected);
    // The fixed indices rest on the order checked just above: row 2 is @p_total and row 3 is
    // @p_note. In the JSON the scale is a number while the length is text, hence 2 against "40".
    EXPECT_EQ(table["rows"][2]["sqlType"], "SQL_DECIMAL");
    EXPECT_EQ(table["rows"][2]["scale"], 2);
    EXPECT_EQ(table["rows"][3]["length"], "40");

    // The driver sends the name with its "_" escaped the T-SQL way, with the
    // listed owner, and asks for the ODBC 2 shape.
    bool asked = false;
    // The expectations inside the loop would pass unnoticed if no catalog request had been logged;
    // asked closes that gap.
    for (const nlohmann::json& entry : tdsbed::Requests(app)) {
        if (entry.value("name", "") != "sp_sproc_columns")
            continue;
        asked = true;
        nlohmann::json params = entry["params"];
        // Looks for one parameter carrying both the name and the value, so a right value under
        // another name does not count.
        auto sent = [&](const char* name, const nlohmann::json& value) {
            return std::any_of(params.begin(), params.end(), [&](const nlohmann::json& p) {
                return p["name"] == name && p["value"] == value;
            });
        };
        // The catalog procedure takes the name as a LIKE pattern, where a bare "_" stands for any
        // one character: sp_orders would also match spXorders. In brackets it matches just itself.
        EXPECT_TRUE(sent("@procedure_name", "sp[_]orders")) << params.dump();
        EXPECT_TRUE(sent("@procedure_owner", "dbo")) << params.dump();
        EXPECT_TRUE(sent("@ODBCVer", 2)) << params.dump();
    }
    EXPECT_TRUE(asked);
}

TEST_F(TdsTool, TrialExecutionIsRolledBackOnTheServer)
{
    nlohmann::json table = Describe("sp_writes", {"--execute", "--run"});
    ASSERT_TRUE(table.is_object());
    EXPECT_EQ(table["counts"]["fields"], 1);

    std::vector<nlohmann::json> log = tdsbed::Requests(app);
    // Finds the first log entry of a request kind whose key has the given value; an entry without
    // the key compares as an empty string. The result is an iterator into log, so log must stay
    // unchanged while begin, write and rollback are in use.
    auto at = [&](const std::string& request, const std::string& key, const std::string& value) {
        return std::find_if(log.begin(), log.end(), [&](const nlohmann::json& e) {
            return e.value("request", "") == request && e.value(key, "") == value;
        });
    };
    auto begin = at("transaction", "action", "begin");
    auto write = at("write", "procedure", "dbo.sp_writes");
    auto rollback = at("transaction", "action", "rollback");
    // All three must exist before they are compared or dereferenced: a missing entry is log.end(),
    // which would count as later than anything and must not be read.
    ASSERT_NE(begin, log.end());
    ASSERT_NE(write, log.end());
    ASSERT_NE(rollback, log.end());
    EXPECT_LT(begin, write);
    EXPECT_LT(write, rollback);
    // The write lies between begin and rollback, the server saw it inside a transaction, and the
    // rollback undid exactly this one write. Together with the absent commit, nothing of the trial
    // stays.
    EXPECT_TRUE((*write)["in_transaction"].get<bool>());
    EXPECT_EQ((*rollback)["undone"], nlohmann::json::array({"dbo.sp_writes"}));
    EXPECT_EQ(at("transaction", "action", "commit"), log.end());
}

TEST_F(TdsTool, CommittedTrialKeepsItsWrite)
{
    ASSERT_TRUE(Describe("sp_writes", {"--execute", "--commit", "--run"}).is_object());
    std::vector<nlohmann::json> log = tdsbed::Requests(app);
    bool wrote = false;
    // The write must be there and no transaction entry may list it as undone. An entry without an
    // "undone" list counts as an empty one, so a rollback that took nothing back is allowed.
    for (const nlohmann::json& e : log) {
        if (e.value("request", "") == "write")
            wrote = true;
        if (e.value("request", "") == "transaction") {
            EXPECT_TRUE(e.value("undone", nlohmann::json::array()).empty()) << e.dump();
        }
    }
    EXPECT_TRUE(wrote);
}

// A project over FreeTDS: every class on one connection, the trials rolled
// back on the server, and --check telling an unchanged folder from a changed
// one.
TEST_F(TdsTool, ProjectGeneratesOnOneConnectionAndCheckSeesAChangedFile)
{
    // In nlohmann's brace syntax a list made up of pairs that start with a string becomes an
    // object, any other list an array; the depth of the braces under "classes" is what makes it an
    // array of objects. The "execute" of sp_no_result overrides the project's own setting.
    const nlohmann::json project = {
        {"dataSource", Connect()},
        {"folder", "."},
        {"execute", true},
        {"describe", "run"}, // the trials themselves, not a description
        {"classes",
         {{{"procedure", "sp_orders"}, {"class", "COrders"}},
          {{"procedure", "sp_writes"}, {"class", "CWrites"}},
          {{"procedure", "sp_no_result"}, {"class", "CNoResult"}, {"execute", false}}}}};
    const std::string file = dir + "/project.json";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the tool starts.
    std::ofstream(file) << project.dump(2);

    ChildRun run = Tool({"--project", file});
    ASSERT_EQ(run.status, 0) << run.err;
    // The file name is the class name without its leading C: COrders goes to Orders.h and
    // Orders.cpp. The member m_amount comes from a result column, which the catalog's parameter
    // list could not supply.
    EXPECT_NE(ReadBytes(dir + "/Orders.h").find("m_amount"), std::string::npos)
        << "the trial added the result columns";
    EXPECT_NE(ReadBytes(dir + "/Writes.cpp").find("{? = CALL sp_writes (?)}"), std::string::npos);
    EXPECT_FALSE(ReadBytes(dir + "/NoResult.cpp").empty());

    // Read before the --check runs below. Those are processes of their own under the same app
    // name, and their logins would spoil the count of one.
    std::vector<nlohmann::json> log = tdsbed::Requests(app);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const nlohmann::json& e) { return e["request"] == "login"; }),
              1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const nlohmann::json& e) {
        return e["request"] == "transaction" && e.value("action", "") == "rollback" &&
               e["undone"] == nlohmann::json::array({"dbo.sp_writes"});
    }));

    ChildRun same = Tool({"--project", file, "--check"});
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    // One appended line is enough to make the file differ. The check must then exit with 1 and
    // name this file, but not the untouched Writes.cpp.
    std::ofstream(dir + "/Orders.cpp", std::ios::app) << "// changed by hand\n";
    ChildRun changed = Tool({"--project", file, "--check"});
    EXPECT_EQ(changed.status, 1) << changed.err;
    EXPECT_NE(changed.out.find("Orders.cpp"), std::string::npos) << changed.out;
    EXPECT_EQ(changed.out.find("Writes.cpp"), std::string::npos) << changed.out;
}

// FreeTDS without a client character set converts names to ISO 8859-1:
// the tool says once that the data source should use UTF-8, and the names
// go on as listed, into the call text of the generated class too.
TEST_F(TdsTool, NamesNotInUtf8AreToldOnceAndGeneratedAsListed)
{
    struct Case {
        const char* dsn;
        std::string name;
        bool told;
    };
    // The literals are split after the escape because a hex escape takes in all hex digits that
    // follow: the "b" and "e" of "ber" would become part of it. The same letter is two bytes in
    // UTF-8 and one in ISO 8859-1.
    for (const Case& c : {Case{"QuorvaneTdsSqlServer",
                               "sp_\xc3\xbc"
                               "ber",
                               false},
                          Case{"QuorvaneTdsNoCharset",
                               "sp_\xfc"
                               "ber",
                               true}}) {
        SCOPED_TRACE(c.dsn);
        ChildRun list = Tool({"--connect", Connect(c.dsn), "--list"});
        ASSERT_EQ(list.status, 0) << list.err;
        std::vector<std::string> names = Lines(list.out);
        EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end());
        const std::string hint = "(FreeTDS: ClientCharset=UTF-8)";
        const size_t first = list.err.find(hint);
        // Compares two truth values, so the hint is required in one case and forbidden in the
        // other. The second search starts one past the first hit and must find nothing.
        EXPECT_EQ(first != std::string::npos, c.told) << list.err;
        if (first != std::string::npos) {
            EXPECT_EQ(list.err.find(hint, first + 1), std::string::npos) << "said once";
        }

        // Both rounds generate Uber.cpp in the same folder. As the bytes of the name differ, the
        // second round passes only if the file of the first was replaced.
        ChildRun generate = Tool({"--connect", Connect(c.dsn), "--procedure", c.name, "--class",
                                  "CUber", "--dir", dir, "--yes"});
        ASSERT_EQ(generate.status, 0) << generate.err;
        EXPECT_NE(ReadBytes(dir + "/Uber.cpp").find("{? = CALL [" + c.name + "] (?)}"),
                  std::string::npos);
    }
}

// --- Procedures of other schemas (catalog quorvane_tds_owners.json): a bare
// name finds only dbo's procedure, so every other owner travels with the name.

// The parameter names of a described table, in catalog order.
std::vector<std::string> ParameterNames(const nlohmann::json& table)
{
    // Everything that is not a result column counts, so @RETURN_VALUE is part of the list.
    std::vector<std::string> names;
    for (const nlohmann::json& row : table["rows"])
        if (row["kind"] != "Result_Col")
            names.push_back(row["name"]);
    return names;
}

// The "name" and owner argument of every log line of that request kind.
std::vector<std::string> Sent(const std::vector<nlohmann::json>& log, const std::string& name,
                              const char* argument)
{
    // A value that is not text is entered as "?" and not skipped, so the length of the result
    // still tells how many calls carried the argument.
    std::vector<std::string> sent;
    for (const nlohmann::json& e : log) {
        if (e.value("name", "") != name)
            continue;
        for (const nlohmann::json& p : e["params"])
            if (p["name"] == argument)
                sent.push_back(p["value"].is_string() ? p["value"].get<std::string>() : "?");
    }
    return sent;
}

TEST_F(TdsTool, AnotherSchemasProcedureIsListedDescribedRunAndGeneratedWithItsOwner)
{
    const std::string owners = Connect("QuorvaneTdsOwners");
    ChildRun list = Tool({"--connect", owners, "--list"});
    ASSERT_EQ(list.status, 0) << list.err;
    // The whole list is compared, order included: dbo's procedure first and bare, then the rest by
    // owner and name. The name sp_dup is there twice and told apart by its owner.
    EXPECT_EQ(Lines(list.out),
              (std::vector<std::string>{"sp_dup", "fin.sp_twice", "hr.sp_twice",
                                        "my schema.odd]name", "sales.sp_dup", "sales.sp_report"}));

    nlohmann::json table = Describe("sales.sp_report", {"--execute", "--run"}, "QuorvaneTdsOwners");
    ASSERT_TRUE(table.is_object());
    EXPECT_EQ(table["procedure"], "sales.sp_report");
    EXPECT_EQ(ParameterNames(table), (std::vector<std::string>{"@RETURN_VALUE", "@region"}));
    EXPECT_EQ(table["counts"]["fields"], 2);
    // The log holds the --list run and the describe, but not yet the generation below, which reads
    // the catalog again. One entry "sales" therefore means a single lookup, made with the right
    // owner.
    const std::vector<nlohmann::json> log = tdsbed::Requests(app);
    EXPECT_EQ(Sent(log, "sp_sproc_columns", "@procedure_owner"),
              (std::vector<std::string>{"sales"}));
    // The trial ran the sales procedure, and its write was rolled back.
    bool called = false, undone = false;
    // A logged call proves little by itself; "found" says that the server knew a procedure under
    // the name it was sent.
    for (const nlohmann::json& e : log) {
        called = called || (e.value("name", "") == "sales.sp_report" && e.value("found", false));
        undone = undone || (e.value("action", "") == "rollback" &&
                            e["undone"] == nlohmann::json::array({"sales.sp_report"}));
    }
    EXPECT_TRUE(called);
    EXPECT_TRUE(undone);

    ChildRun gen = Tool({"--connect", owners, "--procedure", "sales.sp_report", "--class",
                         "CReport", "--dir", dir, "--yes"});
    ASSERT_EQ(gen.status, 0) << gen.err;
    EXPECT_NE(
        ReadBytes(dir + "/Report.cpp").find("\treturn _T(\"{? = CALL sales.sp_report (?)}\");"),
        std::string::npos);
}

TEST_F(TdsTool, OddOwnerAndOddNameAreQuotedPartByPartAndRun)
{
    const std::string owners = Connect("QuorvaneTdsOwners");
    // The name is typed unquoted, as --list prints it, and the tool has to split owner from name.
    // Quoted as one piece it would read [my schema.odd]]name], a single identifier without an
    // owner.
    nlohmann::json table =
        Describe("my schema.odd]name", {"--execute", "--run"}, "QuorvaneTdsOwners");
    ASSERT_TRUE(table.is_object());
    EXPECT_EQ(ParameterNames(table), (std::vector<std::string>{"@RETURN_VALUE", "@n"}));
    EXPECT_EQ(table["counts"]["fields"], 1);
    bool called = false;
    for (const nlohmann::json& e : tdsbed::Requests(app))
        called =
            called || (e.value("name", "") == "[my schema].[odd]]name]" && e.value("found", false));
    EXPECT_TRUE(called);

    ChildRun gen = Tool({"--connect", owners, "--procedure", "my schema.odd]name", "--class",
                         "COdd", "--dir", dir, "--yes"});
    ASSERT_EQ(gen.status, 0) << gen.err;
    EXPECT_NE(ReadBytes(dir + "/Odd.cpp").find("{? = CALL [my schema].[odd]]name] (?)}"),
              std::string::npos);
    // The described table carries the owner, so generating from it calls
    // the same procedure.
    EXPECT_EQ(table["owner"], "my schema");
    // The run from the saved table has no --connect, so the owner in the call text can come from
    // nowhere but the JSON.
    std::ofstream(dir + "/odd.json") << table.dump();
    ChildRun fromTable =
        Tool({"--table", dir + "/odd.json", "--class", "COddTable", "--dir", dir, "--yes"});
    ASSERT_EQ(fromTable.status, 0) << fromTable.err;
    EXPECT_NE(ReadBytes(dir + "/OddTable.cpp").find("{? = CALL [my schema].[odd]]name] (?)}"),
              std::string::npos);
}

TEST_F(TdsTool, ANameSeveralOwnersHaveIsRefusedNamingThem)
{
    const std::string owners = Connect("QuorvaneTdsOwners");
    ChildRun refused = Tool({"--connect", owners, "--describe", "sp_twice"});
    // Neither owner is dbo, so no choice between them is obvious. The tool exits with 1, lists the
    // full names the user can type instead, and prints no table.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("fin.sp_twice, hr.sp_twice"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
    // The one procedure of a name is found by the name alone; dbo's by its
    // shown name and as dbo.name, with its owner written as typed.
    EXPECT_EQ(Describe("sp_report", {}, "QuorvaneTdsOwners")["procedure"], "sales.sp_report");
    EXPECT_EQ(Describe("hr.sp_twice", {}, "QuorvaneTdsOwners")["procedure"], "hr.sp_twice");
    // An owner that was typed stays in the call text, even dbo. The project test below, where the
    // procedure is written as plain sp_dup, gets the call without it.
    ChildRun gen = Tool({"--connect", owners, "--procedure", "dbo.sp_dup", "--class", "CDup",
                         "--dir", dir, "--yes"});
    ASSERT_EQ(gen.status, 0) << gen.err;
    EXPECT_NE(ReadBytes(dir + "/Dup.cpp").find("{? = CALL dbo.sp_dup (?)}"), std::string::npos);
}

TEST_F(TdsTool, SameNameInTwoSchemasGivesTwoProjectClassesEachWithItsOwnParameters)
{
    const std::string project = dir + "/owners.json";
    ChildRun init = Tool({"--connect", Connect("QuorvaneTdsOwners"), "--init-project", project,
                          "--match", "*sp_dup"});
    ASSERT_EQ(init.status, 0) << init.err;
    const nlohmann::json written = nlohmann::json::parse(ReadBytes(project));
    // Asserted before the entries are read, because indexing a const json array past its end is
    // undefined. The pattern *sp_dup matches the name as shown, owner included, and so picks up
    // both. In the class name the dot turns into an underscore, which keeps the two classes and
    // their files apart.
    ASSERT_EQ(written["classes"].size(), 2u) << written.dump();
    EXPECT_EQ(written["classes"][0]["procedure"], "sp_dup");
    EXPECT_EQ(written["classes"][0]["class"], "Csp_dup");
    EXPECT_EQ(written["classes"][1]["procedure"], "sales.sp_dup");
    EXPECT_EQ(written["classes"][1]["class"], "Csales_sp_dup");

    // The project file keeps no password: it comes on standard input.
    const std::vector<std::string> password = {"--password", "-"};
    // Puts the project in front of the given arguments and the password option behind them. The
    // "-" makes the tool read the password from standard input, which is the second argument of
    // Tool.
    auto project_run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--project", project});
        args.insert(args.end(), password.begin(), password.end());
        return Tool(args, "quorvane\n");
    };
    ChildRun gen = project_run({});
    ASSERT_EQ(gen.status, 0) << gen.err;
    const std::string dboClass = ReadBytes(dir + "/sp_dup.cpp");
    const std::string salesClass = ReadBytes(dir + "/sales_sp_dup.cpp");
    // The two procedures differ in their parameters: dbo's has one, a, and that of sales has two,
    // b and c. A lookup by bare name would give both classes the same members, which the checks
    // for present and absent members would show.
    EXPECT_NE(dboClass.find("{? = CALL sp_dup (?)}"), std::string::npos) << dboClass;
    EXPECT_NE(dboClass.find("m_aParam"), std::string::npos);
    EXPECT_EQ(dboClass.find("m_bParam"), std::string::npos);
    EXPECT_NE(salesClass.find("{? = CALL sales.sp_dup (?,?)}"), std::string::npos) << salesClass;
    EXPECT_NE(salesClass.find("m_bParam"), std::string::npos);
    EXPECT_NE(salesClass.find("m_cParam"), std::string::npos);

    ChildRun check = project_run({"--check"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // --only takes the procedure as the project writes it, with its owner; the count of 1 shows
    // that dbo's sp_dup was left out.
    ChildRun only = project_run({"--check", "--only", "sales.sp_dup"});
    EXPECT_EQ(only.status, 0) << only.out << only.err;
    EXPECT_NE(only.out.find("1 class checked"), std::string::npos) << only.out;
}

// Result columns found as the window finds them: described without
// running (the log shows sp_prepare and no call), else by the run, whose
// result sets are told on standard error, in --check too.
TEST_F(TdsTool, DescribedWithoutRunningAndWhatARunFound)
{
    const std::string source = Connect("QuorvaneTdsDescribe");
    struct Case {
        const char* procedure;
        std::vector<std::string> extra;
        int fields;
        const char* err;
    } cases[] = {
        {"sp_report", {"--commit"}, 2, ""},
        {"sp_count", {}, 0, "The procedure returned no result set; the class has no fields.\n"},
        {"sp_two_sets",
         {"--run"},
         1,
         "The procedure returned 2 result sets; the class reads the first.\n"},
        {"sp_five", {"--run", "--value", "@p=5"}, 1, ""},
    };
    // Standard error is compared in full, so a case with an empty err also demands that the tool
    // says nothing. For sp_report with --commit this means it was described: a run would have kept
    // its write.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        std::vector<std::string> args = {"--connect", source, "--describe", c.procedure,
                                         "--execute"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ChildRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(nlohmann::json::parse(run.out)["counts"]["fields"], c.fields);
    }
    // Collects the calls of all four cases. Entries for writes carry the procedure under
    // "procedure" and not "name", hence the nested default.
    std::vector<std::string> calls;
    for (const nlohmann::json& e : tdsbed::Requests(app))
        if (e.value("request", "") == "rpc" || e.value("request", "") == "write")
            calls.push_back(e.value("request", "") + " " +
                            e.value("name", e.value("procedure", "")));
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "rpc sp_prepare") != calls.end());
    for (const char* never : {"rpc sp_report", "write dbo.sp_report"})
        EXPECT_TRUE(std::find(calls.begin(), calls.end(), never) == calls.end()) << never;

    // The project commands say the same after the procedure's name.
    const std::string project = dir + "/project.json";
    // The data source is written without a password, which comes by standard input. sp_two_sets
    // asks for the run because a description knows just the first result set and would give no
    // line.
    std::ofstream(project) << R"({"dataSource": "DSN=QuorvaneTdsDescribe;UID=quorvane;APP=)" + app +
                                  R"(", "folder": ".", "execute": true, "classes": [
        {"procedure": "sp_count", "class": "CCount"},
        {"procedure": "sp_two_sets", "class": "CTwoSets", "describe": "run"},
        {"procedure": "sp_report", "class": "CReport"}]})";
    // The lines follow the order of the classes in the project. sp_report has none, as describing
    // it leaves nothing to tell.
    const std::string lines =
        "sp_count: The procedure returned no result set; the class has no fields.\n"
        "sp_two_sets: The procedure returned 2 result sets; the class reads the first.\n";
    ChildRun run = Tool({"--project", project, "--password", "-"}, "quorvane\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, lines);
    // The files were generated a moment ago, so the check finds them matching and exits with 0;
    // the lines about the result sets do not count as drift.
    run = Tool({"--project", project, "--check", "--password", "-"}, "quorvane\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, lines);
}

} // namespace

// A project on the TDS server through FreeTDS, its CI loop: one catalog
// call for every class, drift as exit 1 (a procedure the catalog lacks is
// dropped, one matching "include" is new), --update-project following the
// catalog, a diff that patch -p0 applies, and exit 2 for what cannot be
// read.
TEST_F(TdsTool, ProjectDriftUpdateAndExitStatuses)
{
    const std::string file = dir + "/project.json";
    // The include pattern sp_n* also fits sp_noparams, which is excluded but already a class. It
    // stays one: exclusion bears on what is reported as new, not on the classes listed.
    std::ofstream(file) << nlohmann::json{{"dataSource",
                                           "DSN=QuorvaneTdsSqlServer;UID=quorvane;APP=" + app},
                                          {"folder", "."},
                                          {"include", {"sp_n*"}},
                                          {"exclude", {"sp_noparams"}},
                                          {"classes",
                                           {{{"procedure", "sp_orders"}, {"class", "COrders"}},
                                            {{"procedure", "sp_noparams"}, {"class", "CNoParams"}},
                                            {{"procedure", "sp_gone"}, {"class", "CGone"}}}}}
                               .dump(2);
    const std::string password = "quorvane\n";
    ChildRun run = Tool({"--project", file, "--password", "-"}, password);
    // The exit status is 1 although two classes were written, because sp_gone could not be.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(Lines(run.out).back(), "3 classes: 2 written; 1 dropped: sp_gone");
    const std::vector<std::string> requests = tdsbed::RequestSummary(app);
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& r) {
                                return r.find("sp_sproc_columns") != std::string::npos;
                            }),
              2)
        << "one pass, and the describe that finds sp_gone missing: "
        << ::testing::PrintToString(requests);

    const std::string edited = dir + "/Orders.cpp";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string last;
    };
    // The cases build on each other and must keep this order. The update takes the project from 3
    // classes to 3 + 2 - 1 = 4; the next run writes the two added ones and finds the other two
    // unchanged; after that the check is clean. The last case replaces the data source for its own
    // run.
    const Case cases[] = {
        {"drift",
         {"--check"},
         1,
         "3 classes checked: 1 dropped: sp_gone; 2 new: sp_no_result, sp_numbers"},
        {"update", {"--update-project", "--prune"}, 0, file + ": 2 added, 1 removed"},
        {"generated", {}, 0, "4 classes: 2 written, 2 unchanged"},
        {"clean", {"--check"}, 0, "4 classes checked: all match"},
        {"no such data source", {"--check", "--data-source", "DSN=QuorvaneNoSuchSource"}, 2, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--project", file, "--password", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        run = Tool(args, password);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
        // An empty last means that standard output is not looked at. Otherwise it must hold
        // something, since back() on an empty list of lines is undefined.
        if (!c.last.empty()) {
            ASSERT_FALSE(run.out.empty()) << c.what;
            EXPECT_EQ(Lines(run.out).back(), c.last) << c.what;
        }
    }

    // A file changed by hand: the diff puts it back, CRs and all.
    const std::string generated = ReadBytes(edited);
    std::ofstream(edited, std::ios::app) << "\r\n// changed by hand\r\n";
    // Run in the work folder: the diff names the files from there.
    ChildOptions inWorkFolder;
    // With -p0 patch uses the file names in the diff as they stand, so the tool has to run in the
    // folder where patch is started later.
    inWorkFolder.folder = dir;
    inWorkFolder.input = password;
    run = Tool({"--project", file, "--check", "--password", "-"}, inWorkFolder);
    ASSERT_EQ(run.status, 1);
    std::ofstream(dir + "/check.patch") << run.out;
    // The status is 0 only if both the cd and patch succeed. The patch file is already closed
    // here, as its stream was a temporary.
    EXPECT_EQ(std::system(("cd " + Quote(dir) + " && patch -s -p0 < check.patch").c_str()), 0);
    EXPECT_EQ(ReadBytes(edited), generated);
}

// FreeTDS ends its own wait for a login that is never answered at the
// login timeout (--timeout): one line and exit 2.
TEST_F(TdsTool, ASilentServerEndsAtTheLoginTimeout)
{
    // The object is held for the whole test so that the port stays taken while the tool waits on
    // it. A port of 0 would mean there is nothing to connect to.
    const SilentPort port;
    ASSERT_NE(port.Port(), 0);
    const ChildRun run =
        Tool({"--connect",
              "DRIVER=QuorvaneFreeTDS;SERVER=127.0.0.1;PORT=" + std::to_string(port.Port()) +
                  ";TDS_Version=7.4;UID=u;PWD=p",
              "--list", "--timeout", "1"});
    // Exit 2 stands for a source that could not be read, as with the unknown data source above,
    // while 1 means drift or a refusal. The error text is compared whole, so a further line from
    // the driver would fail the test.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "quorvane-gen: the data source did not answer within 1 seconds (--timeout)\n");
    EXPECT_EQ(run.out, "");
}
