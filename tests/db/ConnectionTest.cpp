// Connection and server identification against the test bed.

#include "DataSources.h"
#include "DbTestSupport.h"
#include "ServerIdentity.h"
#include "TrialTransaction.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>

// Both predicates are case-sensitive, so the mixed-case row expects false from each. Neither "SQL"
// nor "SERVER" alone may decide the kind: "SYBASE SQL ANYWHERE" holds the first word and "ADAPTIVE
// SERVER ANYWHERE" the second, yet both belong to the Anywhere kind. An empty name is of neither
// kind.
TEST(ServerKind, SubstringTestsOnTheUpperCaseName)
{
    struct Case {
        const char* name;
        bool sqlServer;
        bool anywhere;
    } cases[] = {
        {"MICROSOFT SQL SERVER", true, false},
        {"MICROSOFT SQL SERVER 2019", true, false},
        {"SQL SERVER", true, false},
        {"SYBASE SQL ANYWHERE", false, true},
        {"ADAPTIVE SERVER ANYWHERE", false, true},
        {"Microsoft SQL Server", false, false}, // callers upper-case first
        {"ORACLE", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSqlServerKind(c.name), c.sqlServer) << c.name;
        EXPECT_EQ(IsAnywhereKind(c.name), c.anywhere) << c.name;
    }
}

TEST(Connection, EachRelabelledKindIsAcceptedAndStoredUpperCase)
{
    // The data source name serves twice, to connect and as the dataSourceName that CheckServer
    // must report. The single flag also gives the Anywhere expectation by negation, so a row here
    // must be exactly one of the two kinds.
    struct Case {
        const char* dsn;
        const char* upperName;
        bool sqlServer;
    } cases[] = {
        {"QuorvaneSqlServer", "MICROSOFT SQL SERVER", true},
        {"QuorvaneSybaseServer", "SQL SERVER", true},
        {"QuorvaneAnywhere", "ADAPTIVE SERVER ANYWHERE", false},
        {"QuorvaneSqlAnywhere", "SYBASE SQL ANYWHERE", false},
    };
    for (const Case& c : cases) {
        CDatabase db;
        Connect(db, c.dsn);
        ServerCheck check = CheckServer(db);
        EXPECT_TRUE(check.supported) << c.dsn;
        EXPECT_EQ(check.dbmsNameUpper, c.upperName);
        EXPECT_EQ(check.dataSourceName, c.dsn);
        EXPECT_EQ(check.message, "");
        EXPECT_EQ(IsSqlServerKind(check.dbmsNameUpper), c.sqlServer);
        EXPECT_EQ(IsAnywhereKind(check.dbmsNameUpper), !c.sqlServer);
    }
}

// Connecting succeeds here; the refusal comes back in the ServerCheck, not as an exception. The
// message is compared whole, so its line breaks and the upper-cased server name are part of what
// is fixed.
TEST(Connection, PlainMariaDbIsRejectedWithTheExactMessage)
{
    CDatabase db;
    Connect(db, "QuorvaneMariaDB");
    ServerCheck check = CheckServer(db);
    EXPECT_FALSE(check.supported);
    EXPECT_EQ(check.dbmsNameUpper, "MARIADB");
    EXPECT_EQ(check.message,
              "DSN: QuorvaneMariaDB; DBMS: MARIADB\nCurrently QRVN supports MS SQL Server, "
              "Sybase SQL Server, Sybase SQL Anywhere, and\nAdaptive Server Anywhere only.");
}

TEST(Connection, DatabaseNameInfoAndClose)
{
    CDatabase db;
    Connect(db, "QuorvaneSqlServer");
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetDatabaseName(), "quorvane_sample");
    // The C++ literal is one backslash, the character that escapes wildcards in catalog search
    // patterns.
    EXPECT_EQ(db.GetInfoText(SQL_SEARCH_PATTERN_ESCAPE), "\\");
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.m_hdbc, nullptr);
    // On a closed connection the name reads as empty instead of throwing or keeping the earlier
    // "quorvane_sample".
    EXPECT_EQ(db.GetDatabaseName(), "");
    db.Close();                   // closing twice is harmless
    Connect(db, "QuorvaneEmpty"); // and the object can connect again
    EXPECT_EQ(db.GetDatabaseName(), "quorvane_empty");
}

// The first string fails in the driver manager, where IM002 means that the data source name was
// not found. The second names a driver directly and fails on a socket path that does not exist.
// Both carry a password, which must not reach the error text.
TEST(Connection, FailureThrowsEveryRecordButNeverTheConnectString)
{
    struct Case {
        const char* connectString;
        const char* expectedState;
    } cases[] = {
        {"DSN=NoSuchQuorvaneSource;PWD=Secret-Pass-1", "IM002"},
        {"DRIVER={QuorvaneRelabel};SOCKET=/nonexistent/quorvane.sock;USER=root;"
         "PWD=Secret-Pass-1",
         ""},
    };
    for (const Case& c : cases) {
        CDatabase db;
        try {
            db.OpenEx(c.connectString);
            ADD_FAILURE() << "connected with " << c.connectString;
        } catch (const CDBException& e) {
            // This has to be an ASSERT, because the next check reads the first record.
            ASSERT_FALSE(e.m_records.empty());
            // An empty expected state means that the SQLSTATE is not checked for that row.
            if (*c.expectedState) {
                EXPECT_EQ(e.m_records[0].sqlState, c.expectedState);
            }
            // Since what() and m_strError must be equal, the password search below covers both.
            EXPECT_EQ(std::string(e.what()), e.m_strError);
            EXPECT_EQ(e.m_strError.find("Secret-Pass-1"), std::string::npos) << e.m_strError;
            for (const DiagRecord& r : e.m_records)
                EXPECT_NE(e.m_strError.find(r.message), std::string::npos);
        }
        // A failed OpenEx must leave the object closed, not half open.
        EXPECT_FALSE(db.IsOpen());
    }
}

// A message longer than the first read's buffer of 512 bytes is read
// again, whole (SQL Server's run to 2,047 characters; MariaDB's driver
// drops such a message, so the test driver makes one up).
TEST(DiagnosticText, AMessageLongerThanTheFirstReadIsKeptWhole)
{
    // 600 + 8 = 608 characters, already past 512 before the driver's prefix is added. The distinct
    // ending makes a lost tail visible.
    const std::string text = std::string(600, 'x') + " the end";
    CDatabase db;
    Connect(db, "QuorvaneTrial;AutocommitOffState=25000;FailureText=" + text);
    try {
        TrialTransaction transaction(db);
        transaction.Begin();
        ADD_FAILURE() << "autocommit went off";
    } catch (const CDBException& e) {
        ASSERT_EQ(e.m_records.size(), 1u);
        EXPECT_EQ(e.m_records[0].message, "[Quorvane test driver] " + text);
    }
}

// Each record becomes its message followed by the state and native error in brackets, joined by
// line breaks with none after the last. The second case puts a warning between two errors, so
// sorting by severity or state would fail.
TEST(DiagnosticText, EveryRecordOnALineOfItsOwnInRecordOrder)
{
    const DiagRecord warning{"01000", 0, "Changed database context"};
    const DiagRecord missing{"42S02", 1146, "Table 'orders' doesn't exist"};
    const DiagRecord gone{"08S01", 2013, "Lost connection"};
    const struct {
        std::vector<DiagRecord> records;
        std::string text;
    } cases[] = {
        {{warning, missing},
         "Changed database context (SQLSTATE 01000, native error 0)\n"
         "Table 'orders' doesn't exist (SQLSTATE 42S02, native error 1146)"},
        {{missing, warning, gone},
         "Table 'orders' doesn't exist (SQLSTATE 42S02, native error 1146)\n"
         "Changed database context (SQLSTATE 01000, native error 0)\n"
         "Lost connection (SQLSTATE 08S01, native error 2013)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDiagRecords(c.records, SQL_ERROR), c.text);
}

// The bed keeps its user sources in a file of their own, as a user has
// them: each source is listed once, with its driver and its kind, the
// user's first; a user source hides the system source of its name.
TEST(DataSources, UserSourcesFirstThenSystemOnesEachNameOnce)
{
    const std::vector<DataSourceInfo> sources = ListDataSources();
    const struct {
        const char* name;
        bool system;
        const char* driver;
    } expected[] = {
        {"QuorvaneUser", false, "QuorvaneRelabel"},
        {"QuorvaneShadowed", false, "QuorvaneRelabel"}, // the system one has MariaDB
        {"QuorvaneSqlServer", true, "QuorvaneRelabel"},
        {"QuorvaneMariaDB", true, "MariaDB"},
    };
    for (const auto& e : expected) {
        const auto count = std::count_if(sources.begin(), sources.end(),
                                         [&](const DataSourceInfo& s) { return s.name == e.name; });
        // A count of 0 means the source is missing, 2 that a user source and its system namesake
        // were both listed.
        EXPECT_EQ(count, 1) << e.name;
        const auto found = std::find_if(sources.begin(), sources.end(),
                                        [&](const DataSourceInfo& s) { return s.name == e.name; });
        // EXPECT_EQ above does not stop the test, so a missing source has to be skipped here
        // before the iterator is dereferenced.
        if (found == sources.end())
            continue;
        EXPECT_EQ(found->system, e.system) << e.name;
        EXPECT_EQ(found->description, e.driver) << e.name;
    }
    // This holds when no system source precedes a user one, whatever the order within each group.
    // It would also hold for an empty list.
    EXPECT_TRUE(std::is_partitioned(sources.begin(), sources.end(),
                                    [](const DataSourceInfo& s) { return !s.system; }));
    // A lower bound, so further data sources can be added without changing this test.
    EXPECT_GE(sources.size(), 10u);
}
