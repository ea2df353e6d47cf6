// Procedures of other owners on the Anywhere kinds, against the MariaDB bed:
// its stand-in sysobjects table names each procedure's owner through
// user_name(uid), and a procedure owned by anyone but the connected user is
// listed, described and called with its owner.

#include "DbTestSupport.h"
#include "ImplementationWriter.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "WritingProcedure.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(Owners, WhichOwnersABareNameFinds)
{
    struct Case {
        const char* owner;
        bool anywhere;
        const char* user;
        bool isDefault;
    } cases[] = {
        {"", false, "", true},
        {"dbo", false, "", true},
        {"sales", false, "sales", false}, // the SQL Server kinds go by dbo alone
        {"DBO", false, "", false},
        {"dbo", true, "DBA", true},
        {"DBA", true, "dba", true},
        {"sales", true, "DBA", false},
        {"", true, "DBA", true},
        {"sales", true, "sally", false}, // same length
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDefaultOwner(c.owner, c.anywhere, c.user), c.isDefault)
            << c.owner << " " << c.anywhere << " " << c.user;
}

class AnywhereOwners : public ::testing::Test {
protected:
    void SetUp() override
    {
        Connect(m_admin, "QuorvaneMariaDB");
        m_database = "quorvane_owners_" + std::to_string(getpid());
        for (const std::string& sql : {
                 "CREATE DATABASE " + m_database,
                 "USE " + m_database,
                 std::string("CREATE TABLE sysobjects (name VARCHAR(128), type CHAR(2), uid INT)"),
                 // uid 1 is DBA, not the connected user; uid 7 is the connected user.
                 std::string("INSERT INTO sysobjects VALUES ('dba_report', 'P', 1), "
                             "('my_report', 'P', 7), ('odd report', 'P', 8)"),
                 std::string("CREATE FUNCTION user_name (p_uid INT) RETURNS VARCHAR(128) "
                             "RETURN CASE p_uid WHEN 1 THEN 'DBA' WHEN 8 THEN 'my schema' "
                             "ELSE SUBSTRING_INDEX(USER(), '@', 1) END"),
                 std::string("CREATE PROCEDURE dba_report (IN p_region VARCHAR(20)) SELECT 1"),
                 std::string("CREATE PROCEDURE my_report () SELECT 2"),
                 std::string("CREATE PROCEDURE `odd report` (IN p_a INT, IN p_b INT) SELECT 3"),
             })
            ASSERT_TRUE(ExecuteSql(m_admin, sql)) << sql;
        m_db.SetLoginTimeout(0);
        ASSERT_TRUE(m_db.OpenEx("DSN=QuorvaneAnywhere;DATABASE=" + m_database));
    }
    void TearDown() override { ExecuteSql(m_admin, "DROP DATABASE IF EXISTS " + m_database); }

    ProcedureListing List(int showSP)
    {
        settings::WriteInt(m_settings, settings::ShowSP, showSP);
        return FillProcedureList(m_db, CheckServer(m_db).dbmsNameUpper, m_settings, m_user);
    }

    CDatabase m_admin;
    CDatabase m_db;
    std::string m_database;
    InMemorySettingsStore m_settings;
    ScriptedUser m_user;
};

TEST_F(AnywhereOwners, AnOwnerOtherThanTheConnectedUserIsShownDescribedAndCalled)
{
    // Without system procedures only uid 1's are listed: DBA's, which the
    // connected user calls with the owner.
    ProcedureListing listing = List(0);
    ASSERT_TRUE(listing.ok);
    EXPECT_EQ(listing.names, (std::vector<std::string>{"DBA.dba_report"}));

    listing = List(1);
    ASSERT_TRUE(listing.ok);
    EXPECT_EQ(listing.names,
              (std::vector<std::string>{"DBA.dba_report", "my_report", "my schema.odd report"}));
    ASSERT_EQ(listing.procedures.size(), 3u);
    EXPECT_EQ(listing.procedures[1].owner,
              QueryValue(m_db, "SELECT SUBSTRING_INDEX(USER(), '@', 1)"))
        << "the owner is kept even where it is not shown";

    const std::string calls[] = {"{CALL DBA.dba_report (?)}", "{CALL my_report}",
                                 "{CALL [my schema].[odd report] (?,?)}"};
    for (size_t i = 0; i < 3; ++i) {
        ProcedureColumnTable table;
        ASSERT_TRUE(FillFromCatalog(m_db, table, listing.procedures[i], false, m_settings, m_user));
        EXPECT_EQ(table.ProcedureName(), listing.names[i]);
        EXPECT_EQ(table.StatusText(),
                  "Procedure Name: " + listing.names[i] +
                      "; m_nFields = 0; m_nParams = " + std::to_string(table.ParamCount()));
        EXPECT_EQ(
            DefaultSqlCallText(table.Procedure(), table.ParamCount(), table.ReturnValueCount()),
            calls[i]);
    }
    EXPECT_TRUE(m_user.messages.empty());
}
