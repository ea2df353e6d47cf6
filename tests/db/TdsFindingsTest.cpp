// Result columns through FreeTDS against the TDS test server, with its
// request log as witness: described without running (sp_prepare, no call),
// the rolled-back run where describing fails, the run's result sets, and
// trial values.

#include "DbTestSupport.h"
#include "ResultSetDiscovery.h"
#include "TdsBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh fixture, and with it a new app name. That name goes into the connect
// string and is the key under which the server's request log is read back, so a test sees its own
// requests.
class TdsFindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        Connect(db, tdsbed::ConnectString("QuorvaneTdsDescribe", app).substr(4));
    }

    // Fills table from the catalog and then looks for result columns, which end up as further rows
    // of the same table. A catalog failure is recorded as a test failure but does not stop the
    // call; the returned bool speaks for ExecuteProcedure alone. Calling it again in one test
    // refills table and found, while user.messages and the server log keep growing.
    bool Find(const std::string& procedure, const TrialOptions& options = {})
    {
        EXPECT_TRUE(FillFromCatalog(db, table, procedure, true, settings, user));
        return ExecuteProcedure(db, table, settings, user, options, &found);
    }

    // The requests after the catalog calls, each as "request name-or-action".
    std::vector<std::string> Requests() const
    {
        // The order of the log is kept, since the fallback test compares positions in this list.
        // It covers all Find calls made so far under this app name.
        std::vector<std::string> out;
        for (const std::string& r : tdsbed::RequestSummary(app))
            if (r.find("sp_sproc_columns") == std::string::npos && r != "login")
                out.push_back(r);
        return out;
    }

    // The statement sp_prepare was given.
    std::string PreparedText() const
    {
        // Gives the first sp_prepare's third parameter, or an empty string when there was none.
        // The name is tested before "params" is touched, because indexing a const json by a key it
        // lacks is undefined.
        for (const nlohmann::json& e : tdsbed::Requests(app))
            if (e.value("name", "") == "sp_prepare" && e["params"].size() > 2)
                return e["params"][2]["value"].get<std::string>();
        return "";
    }

    std::string app =
        tdsbed::UniqueApp(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CDatabase db;
    ProcedureColumnTable table;
    InMemorySettingsStore settings;
    ScriptedUser user;
    TrialFindings found;
};

std::vector<std::string> ResultRows(const ProcedureColumnTable& table)
{
    // Parameter rows, the return value among them, come first in the table, so the result columns
    // run from ParamCount() to the end. With 3 parameters and 2 fields these are rows 3 and 4.
    std::vector<std::string> rows;
    for (int r = table.ParamCount(); r < table.RowCount(); ++r)
        rows.push_back(table.RowText(r));
    return rows;
}

} // namespace

TEST_F(TdsFindings, DescribedWithoutRunningEvenWithoutARollback)
{
    // A procedure that writes: with the rollback switched off nothing may
    // run, and nothing does.
    ASSERT_TRUE(Find("sp_report", TrialOptions(TrialRun::Commit)))
        << (user.messages.empty() ? "" : user.messages[0].text);
    EXPECT_TRUE(found.described);
    // Copied out because the second Find below refills the table, and the two lists are compared.
    const std::vector<std::string> described = ResultRows(table);
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0], "region\tResult_Col\tSQL_VARCHAR\tCString\t20\tYes\t");
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_report; m_nFields = 2; m_nParams = 3. "
                                  "Described without running the procedure.");
    // The return value's marker first, then the two parameters.
    EXPECT_EQ(PreparedText(), "EXEC @P1 = sp_report @P2, @P3");
    // This has to stand before the second Find: that one does run the procedure, and its call
    // would land in the same log and fail the loop.
    for (const std::string& r : Requests())
        EXPECT_TRUE(r == "rpc sp_prepare" || r == "rpc sp_unprepare") << r;

    // The rows are the ones the run finds.
    TrialOptions run;
    // Switching off the description forces the run, so the same rows are now reached by the other
    // road. The status text then lacks the closing sentence about not running.
    run.describeFirst = false;
    ASSERT_TRUE(Find("sp_report", run));
    EXPECT_EQ(ResultRows(table), described);
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_report; m_nFields = 2; m_nParams = 3");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(TdsFindings, ADescribeThatFailsFallsBackToTheRolledBackRun)
{
    // A procedure that builds a temporary table cannot be described.
    ASSERT_TRUE(Find("sp_temp_report")) << (user.messages.empty() ? "" : user.messages[0].text);
    EXPECT_FALSE(found.described);
    EXPECT_EQ(found.resultSets, 1);
    EXPECT_EQ(table.FieldCount(), 1);
    const std::vector<std::string> requests = Requests();
    // Gives the position of the first matching request, or requests.size() when there is none. The
    // ASSERT_LT checks against count must therefore come first: a missing rollback would sit at
    // the end position and still pass as "after" the call.
    const auto at = [&](const std::string& r) {
        return std::find(requests.begin(), requests.end(), r) - requests.begin();
    };
    const auto count = static_cast<long>(requests.size());
    ASSERT_LT(at("rpc sp_prepare"), count);
    ASSERT_LT(at("transaction begin"), count);
    ASSERT_LT(at("rpc sp_temp_report"), count);
    ASSERT_LT(at("transaction rollback"), count);
    EXPECT_LT(at("rpc sp_prepare"), at("transaction begin"));
    EXPECT_LT(at("transaction begin"), at("rpc sp_temp_report"));
    EXPECT_LT(at("rpc sp_temp_report"), at("transaction rollback"));
    const std::vector<nlohmann::json> log = tdsbed::Requests(app);
    // The order of requests shows that a rollback was sent; the "undone" list shows that the
    // server really took back this procedure's write, and nothing besides it.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const nlohmann::json& e) {
        return e.value("action", "") == "rollback" &&
               e["undone"] == nlohmann::json::array({"dbo.sp_temp_report"});
    }));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(TdsFindings, NoResultSetAndTwoResultSetsGiveTheirLines)
{
    // sp_two_sets stands here twice with opposite describeFirst values, so the table pins down
    // that the count of result sets is known from a run and not from a description.
    struct Case {
        const char* procedure;
        bool describeFirst;
        bool described;
        int fields;
        const char* line;
    } cases[] = {
        // Described, the procedure offers no columns: the run then says why.
        {"sp_count", true, false, 0, kNoResultSetText},
        {"sp_two_sets", false, false, 1,
         "The procedure returned 2 result sets; the class reads the first."},
        // Described, the first set alone is known, and nothing is said of more.
        {"sp_two_sets", true, true, 1, kDescribedWithoutRunningText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        TrialOptions options;
        options.describeFirst = c.describeFirst;
        ASSERT_TRUE(Find(c.procedure, options))
            << (user.messages.empty() ? "" : user.messages[0].text);
        EXPECT_EQ(found.described, c.described);
        EXPECT_EQ(table.FieldCount(), c.fields);
        const std::string status = table.StatusText();
        // Compares what follows the first ". ", that is, the sentence after the counts. Were there
        // no such sentence, npos + 2 would wrap round to 1, and the comparison would fail on the
        // rest of the status instead of throwing.
        EXPECT_EQ(status.substr(status.find(". ") + 2), c.line) << status;
    }
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(TdsFindings, TrialValuesReachTheServerWithTheirTypes)
{
    TrialOptions options;
    options.describeFirst = false;
    options.values = {{"@p", "5"}};
    ASSERT_TRUE(Find("sp_five", options)) << (user.messages.empty() ? "" : user.messages[0].text);
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(found.resultSets, 1);
    bool sent = false;
    for (const nlohmann::json& e : tdsbed::Requests(app))
        if (e.value("request", "") == "rpc" && e.value("name", "") == "sp_five")
            sent = sent || (e["params"].size() > 0 && e["params"][0]["value"] == 5);
    EXPECT_TRUE(sent) << "the value went as an int";

    // Without a value the call still succeeds but yields no result set. As found still held 1 from
    // the run before, the 0 also shows that it is set anew.
    options.values.clear();
    ASSERT_TRUE(Find("sp_five", options));
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(found.resultSets, 0);

    // A fraction does not fit the int parameter, so the search fails with a message naming the
    // parameter. Exactly one message also proves that the two earlier runs gave none.
    options.values = {{"@p", "5.5"}};
    EXPECT_FALSE(Find("sp_five", options));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].text.find("<@p>"), std::string::npos) << user.messages[0].text;
}

// Another owner's procedure is described by its owner-qualified name, each
// part quoted on its own, and nothing runs.
TEST(TdsFindingsOwners, AnotherOwnersProcedureIsDescribedByItsQualifiedName)
{
    const std::string app = tdsbed::UniqueApp("owners-describe");
    CDatabase db;
    Connect(db, tdsbed::ConnectString("QuorvaneTdsOwners", app).substr(4));
    InMemorySettingsStore settings;
    ScriptedUser user;
    // A plain name such as sales.sp_report goes unquoted. A part with a space or a bracket is put
    // in brackets with its "]" doubled, so odd]name becomes [odd]]name].
    const struct {
        ListedProcedure procedure;
        const char* prepared;
    } cases[] = {
        {ListedProcedure("sales", "sp_report", true), "EXEC @P1 = sales.sp_report @P2"},
        {ListedProcedure("my schema", "odd]name", true), "EXEC @P1 = [my schema].[odd]]name] @P2"},
    };
    for (const auto& c : cases) {
        ProcedureColumnTable table;
        TrialFindings found;
        ASSERT_TRUE(FillFromCatalog(db, table, c.procedure, true, settings, user));
        ASSERT_TRUE(
            ExecuteProcedure(db, table, settings, user, TrialOptions(TrialRun::Commit), &found));
        EXPECT_TRUE(found.described) << c.prepared;
        EXPECT_GT(table.FieldCount(), 0) << c.prepared;
    }
    // Gathered after both cases from the one log they share. Comparing whole vectors demands one
    // sp_prepare per case, in case order.
    std::vector<std::string> prepared;
    for (const nlohmann::json& e : tdsbed::Requests(app)) {
        EXPECT_NE(e.value("request", ""), "write") << e.dump();
        EXPECT_FALSE(e.value("found", false)) << "nothing ran: " << e.dump();
        if (e.value("name", "") == "sp_prepare")
            prepared.push_back(e["params"][2]["value"].get<std::string>());
    }
    EXPECT_EQ(prepared, (std::vector<std::string>{cases[0].prepared, cases[1].prepared}));
    EXPECT_TRUE(user.messages.empty());
}
