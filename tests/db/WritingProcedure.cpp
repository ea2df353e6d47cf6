/*
 * Creates throwaway tables and stored procedures for tests and reads back what those procedures
 * wrote. Each helper object draws a unique stem, opens its own connection and creates its objects
 * there; its destructor drops them over that same connection. Setup problems are recorded as test
 * failures rather than thrown, so a test carries on after them.
 */
#include "WritingProcedure.h"

#include "OdbcHandle.h"

#include <gtest/gtest.h>

#include <sqlext.h>
#include <unistd.h>

bool ExecuteSql(CDatabase& db, const std::string& sql)
{
    StmtHandle stmt;
    if (!db.IsOpen() || !SQL_SUCCEEDED(stmt.Allocate(db.m_hdbc)))
        return false;
    // SQLExecDirect takes a non-const pointer, so it gets a local copy instead of the caller's
    // string.
    std::string text = sql;
    return SQL_SUCCEEDED(
        SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS));
}

std::string QueryValue(CDatabase& db, const std::string& sql)
{
    StmtHandle stmt;
    if (!db.IsOpen() || !SQL_SUCCEEDED(stmt.Allocate(db.m_hdbc)))
        return "<error>";
    std::string text = sql;
    // A query that yields no row ends here too, since SQLFetch then returns SQL_NO_DATA, which is
    // not a success code.
    if (!SQL_SUCCEEDED(
            SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)) ||
        !SQL_SUCCEEDED(SQLFetch(stmt.get())))
        return "<error>";
    // Holds 255 characters and the terminator; a longer value is cut but still counts as success.
    char value[256] = {0};
    SQLLEN length = 0;
    if (!SQL_SUCCEEDED(SQLGetData(stmt.get(), 1, SQL_C_CHAR, value, sizeof value, &length)))
        return "<error>";
    return length == SQL_NULL_DATA ? "<null>" : value;
}

namespace {

std::string UniqueStem()
{
    static int made = 0;
    // In process 4711 the first two stems are trial_4711_1 and trial_4711_2.
    return "trial_" + std::to_string(getpid()) + "_" + std::to_string(++made);
}

// The helper's own plain connection, in quorvane_trial.
void OpenHelper(CDatabase& db)
{
    try {
        db.SetLoginTimeout(0);
        db.OpenEx("DSN=QuorvaneMariaDB");
    } catch (const CDBException& e) {
        ADD_FAILURE() << "connecting the helper: " << e.m_strError;
        // The connection stays closed, so later ExecuteSql calls return false.
        return;
    }
    EXPECT_TRUE(ExecuteSql(db, "USE quorvane_trial"));
}

} // namespace

OwnProcedure::OwnProcedure(const std::string& parameters, const std::string& body)
    : m_name("sp_own_" + UniqueStem())
{
    OpenHelper(m_db);
    EXPECT_TRUE(ExecuteSql(m_db, "CREATE PROCEDURE " + m_name + " (" + parameters + ") BEGIN " +
                                     body + " END"))
        << m_name;
}

OwnProcedure::~OwnProcedure()
{
    ExecuteSql(m_db, "DROP PROCEDURE IF EXISTS " + m_name);
}

WritingProcedure::WritingProcedure(const std::string& engine)
{
    const std::string stem = UniqueStem();
    m_name = "sp_writes_" + stem;
    m_table = "rows_" + stem;
    OpenHelper(m_db);
    EXPECT_TRUE(ExecuteSql(m_db, "CREATE TABLE " + m_table +
                                     " (id INT, note VARCHAR(20)) ENGINE=" + engine));
    EXPECT_TRUE(ExecuteSql(
        m_db, "CREATE PROCEDURE " + m_name + " (IN p_id INT) BEGIN INSERT INTO " + m_table +
                  " VALUES (p_id, 'trial'); SELECT id, note FROM " + m_table + "; END"));
}

WritingProcedure::~WritingProcedure()
{
    ExecuteSql(m_db, "DROP PROCEDURE IF EXISTS " + m_name);
    ExecuteSql(m_db, "DROP TABLE IF EXISTS " + m_table);
}

int WritingProcedure::Rows()
{
    const std::string count = QueryValue(m_db, "SELECT COUNT(*) FROM " + m_table);
    EXPECT_NE(count, "<error>");
    // "<error>" converts to 0, so only the check above tells a failed count from an empty table.
    return std::atoi(count.c_str());
}
