// quorvane-gen through FreeTDS against the TDS test server: the road a user
// with SQL Server or Sybase takes, with the server's request log as witness.

#include "TdsBed.h"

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

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

class TdsTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quorvane-tds-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::ofstream(dir + "/settings.ini") << "[Settings]\n";
        app = tdsbed::UniqueApp(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::system(("rm -rf " + Quote(dir)).c_str()); }

    std::string Connect(const std::string& dsn = "QuorvaneTdsSqlServer") const
    {
        return tdsbed::ConnectString(dsn, app);
    }

    ToolRun Tool(const std::vector<std::string>& args)
    {
        std::string command = Quote(QUORVANE_GEN);
        for (const std::string& a : args)
            command += " " + Quote(a);
        command += " --settings " + Quote(dir + "/settings.ini");
        command += " >" + Quote(dir + "/out") + " 2>" + Quote(dir + "/err") + " </dev/null";
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir + "/out"),
                ReadFile(dir + "/err")};
    }

    nlohmann::json Describe(const std::string& procedure, std::vector<std::string> more = {})
    {
        std::vector<std::string> args = {"--connect", Connect(), "--describe", procedure};
        args.insert(args.end(), more.begin(), more.end());
        ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out, nullptr, false);
    }

    std::string dir;
    std::string app;
};

TEST_F(TdsTool, ListAsksTheServersCatalogProcedureAndPrintsEveryProcedure)
{
    ToolRun run = Tool({"--connect", Connect(), "--list"});
    ASSERT_EQ(run.status, 0) << run.err;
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
    ToolRun run = Tool({"--connect", Connect("QuorvaneTdsBench"), "--list"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names = Lines(run.out);
    ASSERT_EQ(names.size(), 10000u);
    EXPECT_EQ(names.front(), "bench_proc_00001");
    EXPECT_EQ(names.back(), "bench_proc_10000");
}

// The LOGINACK's program name is what FreeTDS reports as the DBMS name: the
// server kinds the program supports are accepted, another is refused.
TEST_F(TdsTool, ServerKindDecidesBetweenListingAndRefusal)
{
    struct Case {
        const char* dsn;
        bool accepted;
        const char* dbms;
    };
    for (const Case& c : {Case{"QuorvaneTdsSqlServer", true, "MICROSOFT SQL SERVER"},
                          Case{"QuorvaneTdsSybase", true, "SQL SERVER"},
                          Case{"QuorvaneTdsUnsupported", false, "ADAPTIVE SERVER ENTERPRISE"}}) {
        SCOPED_TRACE(c.dsn);
        ToolRun run = Tool({"--connect", Connect(c.dsn), "--list"});
        if (c.accepted) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("sp_orders"), std::string::npos);
        } else {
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
    for (const nlohmann::json& row : table["rows"])
        rows.emplace_back(row["name"], row["kind"]);
    std::vector<std::pair<std::string, std::string>> expected = {{"@RETURN_VALUE", "Return_Value"},
                                                                 {"@p_id", "Param_Input"},
                                                                 {"@p_total", "Param_Input_Output"},
                                                                 {"@p_note", "Param_Input_Output"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(table["rows"][2]["sqlType"], "SQL_DECIMAL");
    EXPECT_EQ(table["rows"][2]["scale"], 2);
    EXPECT_EQ(table["rows"][3]["length"], "40");

    // The driver sends the name with its "_" escaped the T-SQL way, with the
    // listed owner, and asks for the ODBC 2 shape.
    bool asked = false;
    for (const nlohmann::json& entry : tdsbed::Requests(app)) {
        if (entry.value("name", "") != "sp_sproc_columns")
            continue;
        asked = true;
        nlohmann::json params = entry["params"];
        auto sent = [&](const char* name, const nlohmann::json& value) {
            return std::any_of(params.begin(), params.end(), [&](const nlohmann::json& p) {
                return p["name"] == name && p["value"] == value;
            });
        };
        EXPECT_TRUE(sent("@procedure_name", "sp[_]orders")) << params.dump();
        EXPECT_TRUE(sent("@procedure_owner", "dbo")) << params.dump();
        EXPECT_TRUE(sent("@ODBCVer", 2)) << params.dump();
    }
    EXPECT_TRUE(asked);
}

TEST_F(TdsTool, TrialExecutionIsRolledBackOnTheServer)
{
    nlohmann::json table = Describe("sp_writes", {"--execute"});
    ASSERT_TRUE(table.is_object());
    EXPECT_EQ(table["counts"]["fields"], 1);

    std::vector<nlohmann::json> log = tdsbed::Requests(app);
    auto at = [&](const std::string& request, const std::string& key, const std::string& value) {
        return std::find_if(log.begin(), log.end(), [&](const nlohmann::json& e) {
            return e.value("request", "") == request && e.value(key, "") == value;
        });
    };
    auto begin = at("transaction", "action", "begin");
    auto write = at("write", "procedure", "dbo.sp_writes");
    auto rollback = at("transaction", "action", "rollback");
    ASSERT_NE(begin, log.end());
    ASSERT_NE(write, log.end());
    ASSERT_NE(rollback, log.end());
    EXPECT_LT(begin, write);
    EXPECT_LT(write, rollback);
    EXPECT_TRUE((*write)["in_transaction"].get<bool>());
    EXPECT_EQ((*rollback)["undone"], nlohmann::json::array({"dbo.sp_writes"}));
    EXPECT_EQ(at("transaction", "action", "commit"), log.end());
}

TEST_F(TdsTool, CommittedTrialKeepsItsWrite)
{
    ASSERT_TRUE(Describe("sp_writes", {"--execute", "--commit"}).is_object());
    std::vector<nlohmann::json> log = tdsbed::Requests(app);
    bool wrote = false;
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
    const nlohmann::json project = {
        {"dataSource", Connect()},
        {"folder", "."},
        {"execute", true},
        {"classes",
         {{{"procedure", "sp_orders"}, {"class", "COrders"}},
          {{"procedure", "sp_writes"}, {"class", "CWrites"}},
          {{"procedure", "sp_no_result"}, {"class", "CNoResult"}, {"execute", false}}}}};
    const std::string file = dir + "/project.json";
    std::ofstream(file) << project.dump(2);

    ToolRun run = Tool({"--project", file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadFile(dir + "/Orders.h").find("m_amount"), std::string::npos)
        << "the trial added the result columns";
    EXPECT_NE(ReadFile(dir + "/Writes.cpp").find("{? = CALL sp_writes (?)}"), std::string::npos);
    EXPECT_FALSE(ReadFile(dir + "/NoResult.cpp").empty());

    std::vector<nlohmann::json> log = tdsbed::Requests(app);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const nlohmann::json& e) { return e["request"] == "login"; }),
              1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const nlohmann::json& e) {
        return e["request"] == "transaction" && e.value("action", "") == "rollback" &&
               e["undone"] == nlohmann::json::array({"dbo.sp_writes"});
    }));

    ToolRun same = Tool({"--project", file, "--check"});
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    std::ofstream(dir + "/Orders.cpp", std::ios::app) << "// changed by hand\n";
    ToolRun changed = Tool({"--project", file, "--check"});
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
    for (const Case& c : {Case{"QuorvaneTdsSqlServer",
                               "sp_\xc3\xbc"
                               "ber",
                               false},
                          Case{"QuorvaneTdsNoCharset",
                               "sp_\xfc"
                               "ber",
                               true}}) {
        SCOPED_TRACE(c.dsn);
        ToolRun list = Tool({"--connect", Connect(c.dsn), "--list"});
        ASSERT_EQ(list.status, 0) << list.err;
        std::vector<std::string> names = Lines(list.out);
        EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end());
        const std::string hint = "(FreeTDS: ClientCharset=UTF-8)";
        const size_t first = list.err.find(hint);
        EXPECT_EQ(first != std::string::npos, c.told) << list.err;
        if (first != std::string::npos) {
            EXPECT_EQ(list.err.find(hint, first + 1), std::string::npos) << "said once";
        }

        ToolRun generate = Tool({"--connect", Connect(c.dsn), "--procedure", c.name, "--class",
                                 "CUber", "--dir", dir, "--yes"});
        ASSERT_EQ(generate.status, 0) << generate.err;
        EXPECT_NE(ReadFile(dir + "/Uber.cpp").find("{? = CALL [" + c.name + "] (?)}"),
                  std::string::npos);
    }
}

} // namespace
