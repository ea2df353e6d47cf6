// The one catalog pass of a project run against a describe per procedure:
// every procedure of each data source of the bed gets the same table, row
// for row, scale, counters, bindings and status text, whichever way it was
// read, on the MariaDB bed and through FreeTDS on the TDS test server; and
// the run chooses the pass only where it saves calls.

#include "CatalogPass.h"
#include "DbTestSupport.h"
#include "ProcedureColumnTable.h"
#include "ProjectCatalog.h"
#include "ServerIdentity.h"
#include "TdsBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Everything of a table the generator and the trial execution read.
std::string Snapshot(ProcedureColumnTable& table)
{
    std::string text = ShownProcedureName(table.Procedure()) + "|" + table.Procedure().owner +
                       "\n" + table.StatusText() + "\n";
    for (int r = 0; r < table.RowCount(); ++r)
        text += table.RowText(r) + std::to_string(table.Scale(r)) + "\n";
    const Counts& counts = table.GetCounts();
    for (int32_t n : {counts.FieldCount, counts.ParamCount, counts.InputParamCount,
                      counts.InOutParamCount, counts.OutputParamCount, counts.ReturnValueCount})
        text += std::to_string(n) + " ";
    for (const auto& b : table.ParamBindings())
        text += "\n" + std::to_string(b->ColumnType) + " " + std::to_string(b->DataType) + " " +
                std::to_string(b->Precision) + " " + std::to_string(b->Length) + " " +
                std::to_string(b->Scale);
    return text;
}

struct Source {
    const char* label;
    std::string connect; // as Connect takes it
};

class CatalogPassBed : public ::testing::TestWithParam<Source> {};

// The TDS server's SQL Server data source, as Connect takes it.
std::string TdsSource()
{
    static const std::string source =
        tdsbed::ConnectString("QuorvaneTdsSqlServer", tdsbed::UniqueApp("CatalogPass")).substr(4);
    return source;
}

TEST_P(CatalogPassBed, EveryProcedureGetsTheTableOfItsOwnDescribe)
{
    CDatabase db;
    Connect(db, GetParam().connect);
    const std::string upper = CheckServer(db).dbmsNameUpper;
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProjectCatalog catalog(db, upper, settings);
    ASSERT_TRUE(catalog.List(user));
    std::vector<std::string> procedures = catalog.ListedNames();
    ASSERT_GE(procedures.size(), 4u);
    // A name the data source does not have, and one that differs from a
    // listed one only in letter case, are described on their own.
    procedures.push_back("no_such_procedure");
    procedures.push_back("SP_ORDERS");
    procedures.push_back("sp_orders;1");
    catalog.Plan(procedures);
    ASSERT_TRUE(catalog.PassRead()) << "every procedure of the catalog: one pass";

    for (const std::string& name : procedures) {
        ProcedureColumnTable fromPass, described;
        const ProjectCatalog::Found found = catalog.Fill(name, fromPass, user);
        const ProcedureLookup lookup = LookUpProcedure(catalog.Listed(), name);
        ASSERT_TRUE(
            FillFromCatalog(db, described, lookup.procedure, OffersExecute(upper), settings, user));
        EXPECT_EQ(Snapshot(fromPass), Snapshot(described)) << name;
        const bool gone =
            described.RowCount() == 0 && lookup.outcome != ProcedureLookup::Outcome::Found;
        EXPECT_EQ(found, gone ? ProjectCatalog::Found::Dropped : ProjectCatalog::Found::Described)
            << name;
    }
    for (const ShownMessage& message : user.messages)
        ADD_FAILURE() << message.text;
}

INSTANTIATE_TEST_SUITE_P(DataSources, CatalogPassBed,
                         ::testing::Values(Source{"MariaDB", "QuorvaneSqlServer"},
                                           Source{"MariaDBOddNames", "QuorvaneOddNames"},
                                           Source{"MariaDBAnywhere", "QuorvaneAnywhere"},
                                           Source{"TdsSqlServer", TdsSource()}),
                         [](const ::testing::TestParamInfo<Source>& param) {
                             return std::string(param.param.label);
                         });

// Through FreeTDS the catalog is the server's sp_sproc_columns: the whole
// project costs one call per owner (the describes pass the listed owner).
TEST(CatalogPass, OneCatalogCallPerOwnerServesTheWholeProjectOverFreeTds)
{
    const std::string app = tdsbed::UniqueApp("OneCatalogCall");
    CDatabase db;
    Connect(db, tdsbed::ConnectString("QuorvaneTdsSqlServer", app).substr(4));
    InMemorySettingsStore settings;
    ScriptedUser user;
    const std::string upper = CheckServer(db).dbmsNameUpper;
    ProjectCatalog catalog(db, upper, settings);
    ASSERT_TRUE(catalog.List(user));
    catalog.Plan(catalog.ListedNames());
    for (const std::string& name : catalog.ListedNames()) {
        ProcedureColumnTable table;
        EXPECT_EQ(catalog.Fill(name, table, user), ProjectCatalog::Found::Described) << name;
    }
    std::set<std::string> owners;
    for (const ListedProcedure& p : catalog.Listed())
        owners.insert(p.owner);
    ASSERT_EQ(owners, (std::set<std::string>{"dbo", "sales"}));
    const std::vector<std::string> requests = tdsbed::RequestSummary(app);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "rpc sp_sproc_columns"), 2)
        << ::testing::PrintToString(requests);
}

TEST(CatalogPass, AFewClassesOfALargeCatalogAreDescribedOneByOne)
{
    CDatabase db;
    Connect(db, "QuorvaneOddNames");
    InMemorySettingsStore settings;
    ScriptedUser user;
    const std::string upper = CheckServer(db).dbmsNameUpper;
    ProjectCatalog catalog(db, upper, settings);
    ASSERT_TRUE(catalog.List(user));
    // One class: a describe always costs less than the pass.
    catalog.Plan({catalog.ListedNames().front()});
    ProcedureColumnTable table;
    EXPECT_EQ(catalog.Fill(catalog.ListedNames().front(), table, user),
              ProjectCatalog::Found::Described);
    EXPECT_FALSE(catalog.PassRead());
}

TEST(CatalogPass, ADriverWithoutTheCatalogFunctionFallsBackToItsNotice)
{
    CDatabase db;
    Connect(db, "QuorvaneNoProcedureColumns");
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProjectCatalog catalog(db, CheckServer(db).dbmsNameUpper, settings);
    ASSERT_TRUE(catalog.List(user));
    catalog.Plan(catalog.ListedNames());
    EXPECT_FALSE(catalog.PassRead());
    ProcedureColumnTable table;
    EXPECT_EQ(catalog.Fill("sp_orders", table, user), ProjectCatalog::Found::Described);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, kProcedureColumnsNotSupportedText);
}

} // namespace
