// The procedure listings of both server kinds against the test bed.

#include "ProcedureCatalog.h"
#include "DbTestSupport.h"
#include "ServerIdentity.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

ProcedureListing List(const char* dsn, const ISettingsStore& settings, ScriptedUser& user)
{
    CDatabase db;
    Connect(db, dsn);
    return FillProcedureList(db, CheckServer(db).dbmsNameUpper, settings, user);
}

// Works on its own copy, so a comparison does not depend on the order in which the catalog reports
// the names.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(ProcedureCatalog, SqlServerKindListsEveryRoutineCutAtTheSemicolon)
{
    InMemorySettingsStore settings;
    for (int showSP : {0, 1}) {
        settings::WriteInt(settings, settings::ShowSP, showSP);
        ScriptedUser user;
        ProcedureListing listing = List("QuorvaneSqlServer", settings, user);
        EXPECT_TRUE(listing.ok);
        EXPECT_TRUE(user.messages.empty());
        // MariaDB lists functions too; "sp_versioned;1" is listed as its stem.
        EXPECT_EQ(Sorted(listing.names),
                  (std::vector<std::string>{"fn_add", "sp with space", "sp1noparams", "sp_dates",
                                            "sp_fails", "sp_no_result", "sp_noparams", "sp_numbers",
                                            "sp_orders", "sp_out_dates", "sp_versioned"}))
            << "ShowSP " << showSP;
    }
}

TEST(ProcedureCatalog, OnlyAFinalGroupNumberIsCutFromACatalogName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"sp_x;1", "sp_x"},
        {"sp_x;12", "sp_x"},
        {"a;b;1", "a;b"},
        {"a;b", "a;b"},
        {"sp_x", "sp_x"},
        {"sp_x;", "sp_x;"},
        {"sp_x;1a", "sp_x;1a"},
        {";1", ""},
        {"a;1;b", "a;1;b"},
        {"odd;;2", "odd;"},
        {"", ""},
        {"sp x;-1", "sp x;-1"},
        {"sp_x;10", "sp_x"}, // every digit, the smallest and the largest too
        {"sp_x;9", "sp_x"},
    };
    for (const auto& [reported, listed] : cases)
        EXPECT_EQ(WithoutGroupNumber(reported), listed) << reported;
}

// A connection that is not open lists nothing and says so (ok false), by
// the catalog and by the Anywhere query alike.
TEST(ProcedureCatalog, AClosedConnectionListsNothingAndIsNotOk)
{
    CDatabase db;
    InMemorySettingsStore settings;
    for (const char* kind : {kMsSqlServer, kAdaptiveServerAnywhere}) {
        const ProcedureListing listing = FillProcedureList(db, kind, settings);
        EXPECT_FALSE(listing.ok) << kind;
        EXPECT_TRUE(listing.names.empty()) << kind;
    }
}

TEST(ProcedureCatalog, AnywhereKindQueriesSysobjectsByShowSP)
{
    InMemorySettingsStore settings;
    EXPECT_EQ(AnywhereProcedureQuery(settings),
              "SELECT name, user_name(uid) FROM sysobjects WHERE type = 'p' AND UID = 1");
    ScriptedUser user;
    ProcedureListing listing = List("QuorvaneAnywhere", settings, user);
    EXPECT_TRUE(listing.ok);
    EXPECT_EQ(listing.names, (std::vector<std::string>{"list_orders", "count_orders"}));

    settings::WriteInt(settings, settings::ShowSP, 1);
    EXPECT_EQ(AnywhereProcedureQuery(settings),
              "SELECT name, user_name(uid) FROM sysobjects WHERE type = 'p'");
    listing = List("QuorvaneAnywhere", settings, user);
    EXPECT_TRUE(listing.ok);
    EXPECT_EQ(listing.names, (std::vector<std::string>{"list_orders", "count_orders",
                                                       "sa_system_helper", "sp_system_info"}));
    EXPECT_TRUE(user.messages.empty());
}

TEST(ProcedureCatalog, EmptyDatabaseIsNoFailure)
{
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProcedureListing listing = List("QuorvaneEmpty", settings, user);
    EXPECT_TRUE(listing.ok);
    EXPECT_TRUE(listing.names.empty());
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(SelectionAfterFill(false, 0, 0), -1);
}

TEST(ProcedureCatalog, MissingSQLProceduresIsReportedAndFails)
{
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProcedureListing listing = List("QuorvaneNoProcedures", settings, user);
    EXPECT_FALSE(listing.ok);
    EXPECT_TRUE(listing.names.empty());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "::SQLProcedures not supported.");
    EXPECT_EQ(user.messages[0].icon, MessageIcon::None);
}

TEST(ProcedureCatalog, QueryFailureShowsTheDriverMessage)
{
    // The SQL Server kind's database has no sysobjects table.
    CDatabase db;
    Connect(db, "QuorvaneSqlServer");
    ScriptedUser user;
    std::vector<std::string> names;
    EXPECT_FALSE(
        ListAnywhereProcedures(db, "SELECT name FROM sysobjects WHERE type = 'p'", names, user));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(user.messages[0].text.find("sysobjects"), std::string::npos) << user.messages[0].text;
    EXPECT_NE(user.messages[0].text.find("SQLSTATE S0002"), std::string::npos)
        << user.messages[0].text;
    EXPECT_TRUE(db.IsOpen());
}

TEST(ProcedureCatalog, NeitherKindListsNothing)
{
    CDatabase db;
    Connect(db, "QuorvaneMariaDB");
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProcedureListing listing = FillProcedureList(db, "MARIADB", settings, user);
    EXPECT_TRUE(listing.ok);
    EXPECT_TRUE(listing.names.empty());
}

// A first fill ignores the remembered row and selects row 0 if there is one. A refresh keeps the
// remembered row only while it lies in 0 to rows - 1: with 3 rows, 2 is kept, but 3 is one past
// the end and gives -1.
TEST(ProcedureCatalog, SelectionAfterFill)
{
    struct Case {
        bool refreshing;
        int remembered;
        int rows;
        int expected;
    } cases[] = {
        {false, 5, 3, 0}, {true, 2, 3, 2}, {true, 3, 3, -1}, {true, -1, 3, -1}, {false, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionAfterFill(c.refreshing, c.remembered, c.rows), c.expected)
            << c.refreshing << " " << c.remembered << " " << c.rows;
}
