// The trial execution against the test bed.

#include "ResultSetDiscovery.h"
#include "CStoredProcedureColumns.h"
#include "DbTestSupport.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

class Execution : public ::testing::Test {
protected:
    void SetUp() override { Connect(db, "QuorvaneSqlServer"); }

    // Fills the catalog with bindings, then runs the procedure once.
    bool FillAndExecute(const std::string& name)
    {
        // EXPECT and not ASSERT, because an ASSERT can't return from a method with a bool result.
        // The execution is therefore tried even after a failed fill.
        EXPECT_TRUE(FillFromCatalog(db, table, name, true, settings, user));
        return ExecuteProcedure(db, table, settings, user);
    }

    // One text per row in table order, so a single comparison checks the rows, their order and
    // their number.
    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> rows;
        for (int r = 0; r < table.RowCount(); ++r)
            rows.push_back(table.RowText(r));
        return rows;
    }

    CDatabase db;
    ProcedureColumnTable table;
    InMemorySettingsStore settings;
    ScriptedUser user;
};

} // namespace

// With no markers the parentheses are left out altogether, and an empty name gets no brackets.
TEST(CallText, FormsByNameAndMarkers)
{
    struct Case {
        const char* name;
        int markers;
        const char* text;
    } cases[] = {
        {"sp_orders", 3, "{CALL sp_orders (?,?,?)}"},
        {"fn_add", 2, "{CALL fn_add (?,?)}"},
        {"one", 1, "{CALL one (?)}"},
        {"sp_noparams", 0, "{CALL sp_noparams}"},
        {"my proc", 1, "{CALL [my proc] (?)}"},
        {"my proc", 0, "{CALL [my proc]}"},
        // Letters, digits and _ @ # $ . go as they are; "." keeps an owner
        // prefix working.
        {"dbo.Orders_Get", 2, "{CALL dbo.Orders_Get (?,?)}"},
        {"@p#1$x", 0, "{CALL @p#1$x}"},
        // Any other character brackets the name, and "]" is doubled in it.
        {"tab\tname", 0, "{CALL [tab\tname]}"},
        {"a]b c", 1, "{CALL [a]]b c] (?)}"},
        {"a}b", 1, "{CALL [a}b] (?)}"},
        {"]]", 0, "{CALL []]]]]}"},
        {"semi;colon", 0, "{CALL [semi;colon]}"},
        {"caf\xc3\xa9", 0, "{CALL [caf\xc3\xa9]}"},
        {"[bracketed]", 0, "{CALL [[bracketed]]]}"},
        {"", 0, "{CALL }"},
    };
    // The name "]]" shows the doubling: two brackets become four, and the enclosing pair makes it
    // [ followed by five ]. A name that already has brackets isn't recognised as quoted and is
    // quoted again.
    for (const Case& c : cases)
        EXPECT_EQ(ProcedureCallText(c.name, c.markers), c.text);
}

TEST_F(Execution, ResultSetOfVariedTypesWithoutParameters)
{
    ASSERT_TRUE(FillAndExecute("sp_noparams"));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{
                              "id\tResult_Col\tSQL_INTEGER\tlong\t10\tNo\t",
                              "label\tResult_Col\tSQL_VARCHAR\tCString\t40\tYes\t",
                              "amount\tResult_Col\tSQL_DECIMAL\tCString\t10\tYes\t",
                              "ratio\tResult_Col\tSQL_DOUBLE\tdouble\t15\tYes\t",
                              "day\tResult_Col\tSQL_DATE\tCString\t10\tYes\t",
                              "stamp\tResult_Col\tSQL_TIMESTAMP\tCString\t19\tYes\t",
                              "flag\tResult_Col\tSQL_BIT\tBOOL\t1\tYes\t",
                              "tiny\tResult_Col\tSQL_TINYINT\tBYTE\t3\tYes\t",
                              "data\tResult_Col\tSQL_LONGVARBINARY\tCLongBinary\t65535\tYes\t",
                          }));
    // Result rows get scale 0 even for the decimal column "amount".
    for (int r = 0; r < table.RowCount(); ++r)
        EXPECT_EQ(table.Scale(r), 0);
    EXPECT_EQ(table.FieldCount(), 9);
    EXPECT_EQ(table.ParamCount(), 0);
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_noparams; m_nFields = 9; m_nParams = 0");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Execution, TwiceKeepsOneSetOfResultRowsAndTheWideTypeBecomesVarchar)
{
    ASSERT_TRUE(FillAndExecute("sp_orders"));
    // The second run must drop the result rows of the first. If it added to them, there would be
    // nine rows and not the three parameters and three columns expected.
    ASSERT_TRUE(ExecuteProcedure(db, table, settings, user));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{
                              "p_id\tParam_Input\tSQL_INTEGER\tlong\t4\tYes\t",
                              "p_total\tParam_Output\tSQL_DECIMAL\tCString\t12\tYes\t",
                              "p_note\tParam_Input_Output\tSQL_WVARCHAR\tCString\t160\tYes\t",
                              "id\tResult_Col\tSQL_INTEGER\tlong\t10\tNo\t",
                              "label\tResult_Col\tSQL_VARCHAR\tCString\t40\tYes\t",
                              "amount\tResult_Col\tSQL_DECIMAL\tCString\t10\tYes\t",
                          }));
    // Parameter rows keep their scales, counters stay, FieldCount is replaced.
    EXPECT_EQ(table.Scale(1), 2);
    // The same number RFX_Int leaves for a NULL in the Recordset test below.
    EXPECT_EQ(table.Scale(2), 32484);
    EXPECT_EQ(table.Scale(3), 0);
    // Two runs with three columns each still give 3, not 6.
    EXPECT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.ParamCount(), 3);
    EXPECT_EQ(table.InOutParamCount(), 1);
    // Stops the test before the element access below if a binding is missing.
    ASSERT_EQ(table.ParamBindings().size(), 3u);
    // The binding now says SQL_VARCHAR, while the row text above still shows SQL_WVARCHAR: the
    // type is changed for the call, not for the display.
    EXPECT_EQ(table.ParamBindings()[2]->DataType, 12); // rewritten in place
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_orders; m_nFields = 3; m_nParams = 3");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Execution, EveryBoundParameterKindRuns)
{
    // Dates and times, numbers, characters, text and binary; a bracketed
    // name; output dates with no result set (the driver then returns the
    // output values as the first result).
    struct Case {
        const char* name;
        std::vector<std::string> resultRows;
    } cases[] = {
        {"sp_dates",
         {"day_value\tResult_Col\tSQL_DATE\tCString\t10\tYes\t",
          "time_value\tResult_Col\tSQL_TIME\tCString\t8\tYes\t",
          "stamp_value\tResult_Col\tSQL_TIMESTAMP\tCString\t19\tYes\t"}},
        {"sp_numbers", {"total\tResult_Col\tSQL_INTEGER\tlong\t10\tYes\t"}},
        {"sp with space", {"n_value\tResult_Col\tSQL_INTEGER\tlong\t10\tYes\t"}},
        {"sp_out_dates",
         {"o_day\tResult_Col\tSQL_DATE\tCString\t10\tYes\t",
          "o_stamp\tResult_Col\tSQL_TIMESTAMP\tCString\t19\tYes\t"}},
        {"sp_no_result", {}},
    };
    for (const Case& c : cases) {
        // The same table and connection serve all cases, so each fill also has to clear away the
        // rows of the procedure before it.
        ASSERT_TRUE(FillAndExecute(c.name))
            << c.name << ": " << (user.messages.empty() ? "" : user.messages[0].text);
        // Parameter rows come first, so cutting off the first ParamCount rows leaves the result
        // columns. For sp_no_result that leaves nothing, and FieldCount must be 0.
        std::vector<std::string> rows = RowTexts();
        int params = table.ParamCount();
        EXPECT_EQ(std::vector<std::string>(rows.begin() + params, rows.end()), c.resultRows)
            << c.name;
        EXPECT_EQ(table.FieldCount(), static_cast<int>(c.resultRows.size())) << c.name;
    }
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Execution, FailureShowsTheDriverMessageKeepsRowsAndWritesTheStatus)
{
    // Leaves nine fields behind, so the 0 in the status text further down shows that a new fill
    // resets the count.
    ASSERT_TRUE(FillAndExecute("sp_noparams"));
    // A function cannot be CALLed on MariaDB: the failure of the server.
    ASSERT_TRUE(FillFromCatalog(db, table, "fn_add", true, settings, user));
    EXPECT_FALSE(ExecuteProcedure(db, table, settings, user));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(user.messages[0].text.find("fn_add does not exist"), std::string::npos)
        << user.messages[0].text;
    // The rows filled from the catalog survive the failed execution.
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.StatusText(), "Procedure Name: fn_add; m_nFields = 0; m_nParams = 3");

    // A failure after a successful run: the old result rows are gone, the
    // old FieldCount stays (it is replaced only once the columns are counted).
    ASSERT_TRUE(FillAndExecute("sp with space"));
    ASSERT_EQ(table.FieldCount(), 1);
    // Just the name is exchanged: the parameter row and binding of "sp with space" stay and are
    // used for the call of sp_fails.
    table.SetProcedureName("sp_fails");
    EXPECT_FALSE(ExecuteProcedure(db, table, settings, user));
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_NE(user.messages[1].text.find("sp_fails refuses to run (SQLSTATE 45000"),
              std::string::npos)
        << user.messages[1].text;
    // Two rows before, one parameter and one result column. The result row was removed before the
    // call failed, and the parameter row is left.
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_fails; m_nFields = 1; m_nParams = 1");
    // The connection survives a failed execution.
    ASSERT_TRUE(FillAndExecute("sp with space"));
    EXPECT_EQ(table.RowCount(), 2);
}

// Exact numbers and SQL_BIGINT travel as text, and dates and times share the timestamp type.
// SQL_WVARCHAR has no default and gives 0, whereas SQL_VARCHAR, to which the execution changes its
// binding, has one.
TEST(ParameterTypes, DefaultFieldTypesAndTextLengths)
{
    struct Case {
        SQLSMALLINT sqlType;
        SQLSMALLINT cType;
    } cases[] = {
        {SQL_BIT, SQL_C_BIT},
        {SQL_TINYINT, SQL_C_UTINYINT},
        {SQL_BIGINT, SQL_C_CHAR},
        {SQL_LONGVARCHAR, SQL_C_CHAR},
        {SQL_CHAR, SQL_C_CHAR},
        {SQL_VARCHAR, SQL_C_CHAR},
        {SQL_NUMERIC, SQL_C_CHAR},
        {SQL_DECIMAL, SQL_C_CHAR},
        {SQL_LONGVARBINARY, SQL_C_BINARY},
        {SQL_VARBINARY, SQL_C_BINARY},
        {SQL_BINARY, SQL_C_BINARY},
        {SQL_INTEGER, SQL_C_SLONG},
        {SQL_SMALLINT, SQL_C_SSHORT},
        {SQL_REAL, SQL_C_FLOAT},
        {SQL_FLOAT, SQL_C_DOUBLE},
        {SQL_DOUBLE, SQL_C_DOUBLE},
        {SQL_DATE, SQL_C_TIMESTAMP},
        {SQL_TIME, SQL_C_TIMESTAMP},
        {SQL_TIMESTAMP, SQL_C_TIMESTAMP},
        {SQL_WVARCHAR, 0},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRecordset::GetDefaultFieldType(c.sqlType), c.cType) << c.sqlType;
    // The result is one more than the length given, as a C string needs for its closing zero: 40
    // gives 41 and 0 gives 1.
    EXPECT_EQ(CRecordset::GetTextLen(SQL_VARCHAR, 40), 41);
    EXPECT_EQ(CRecordset::GetTextLen(SQL_CHAR, 0), 1);
}

TEST(Recordset, NullMarkersAndTextCut)
{
    // A recordset of our own over a query: NULL leaves the markers, even
    // after a row with values, and long text is cut to the field's 254
    // characters; a snapshot and a forward-only result give the same rows,
    // and only the snapshot goes back to its first.
    struct Probe : CRecordset {
        using CRecordset::CRecordset;
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            pFX->SetFieldType(CFieldExchange::outputColumn);
            RFX_Text(pFX, "t", text, 255, SQL_VARCHAR, 0);
            RFX_Int(pFX, "i", number);
            RFX_Long(pFX, "l", wide);
        }
        std::string text = "unset";
        int32_t number = -1;
        int32_t wide = -1;
    };
    CDatabase db;
    Connect(db, "QuorvaneSqlServer");
    for (int openType : {AFX_DB_USE_DEFAULT_TYPE, int(CRecordset::forwardOnly)}) {
        SCOPED_TRACE(openType);
        Probe rs(&db);
        ASSERT_TRUE(rs.Open(openType,
                            "SELECT REPEAT('x', 300), 7, 8 UNION ALL SELECT NULL, NULL, NULL",
                            CRecordset::executeDirect));
        rs.MoveFirst(); // on the first row already
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.text, std::string(254, 'x'));
        EXPECT_EQ(rs.number, 7);
        EXPECT_EQ(rs.wide, 8);
        rs.MoveNext();
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.text, "");
        EXPECT_EQ(rs.number, 32484);
        EXPECT_EQ(rs.wide, 1246576928);
        rs.MoveNext();
        EXPECT_TRUE(rs.IsEOF());
        rs.MoveFirst();
        const bool forwardOnly = openType == CRecordset::forwardOnly;
        EXPECT_EQ(rs.IsEOF(), forwardOnly);
        EXPECT_EQ(rs.number, forwardOnly ? 32484 : 7);
    }
    // A forward-only result of one row: its members still hold the row
    // after the end, so MoveFirst goes back to it.
    Probe one(&db);
    ASSERT_TRUE(one.Open(CRecordset::forwardOnly, "SELECT 'a', 1, 2", CRecordset::executeDirect));
    one.MoveNext();
    ASSERT_TRUE(one.IsEOF());
    one.MoveFirst();
    EXPECT_FALSE(one.IsEOF());
    EXPECT_EQ(one.text, "a");
}

TEST(LostConnection, ServerKilledMidWorkGivesClearErrorsAndNoCrash)
{
    PrivateServer server;
    ASSERT_TRUE(server.started());
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(server.ConnectString()));
    InMemorySettingsStore settings;
    ScriptedUser user;
    ProcedureColumnTable table;
    ASSERT_TRUE(FillFromCatalog(db, table, "sp_orders", true, settings, user));
    ASSERT_EQ(table.RowCount(), 3);

    server.Kill();

    EXPECT_FALSE(ExecuteProcedure(db, table, settings, user));
    EXPECT_FALSE(FillFromCatalog(db, table, "sp_orders", true, settings, user));
    ProcedureListing listing = FillProcedureList(db, "MICROSOFT SQL SERVER", settings, user);
    EXPECT_FALSE(listing.ok);
    ASSERT_EQ(user.messages.size(), 3u);
    for (const ShownMessage& m : user.messages)
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
    // The first call meets the broken socket; afterwards the driver knows the
    // connection is gone and no statement can be had (no silent empty result).
    const std::string& first = user.messages[0].text;
    EXPECT_TRUE(first.find("Broken pipe") != std::string::npos ||
                first.find("gone away") != std::string::npos ||
                first.find("Lost connection") != std::string::npos)
        << first;
    for (size_t i = 1; i < user.messages.size(); ++i)
        EXPECT_NE(user.messages[i].text.find("SQLSTATE 08003"), std::string::npos)
            << user.messages[i].text;
    db.Close();
    EXPECT_FALSE(db.IsOpen());
}

// The test driver writes down each SQLBindParameter call; the direction of
// an output parameter is not otherwise seen, as the driver returns output
// values as a result either way.
TEST(Binding, EachParameterIsBoundWithItsDirectionAndTypes)
{
    char path[] = "/tmp/quorvane-binds-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        CDatabase db;
        ASSERT_TRUE(db.OpenEx(std::string("DSN=QuorvaneSqlServer;BindLog=") + path));
        ProcedureColumnTable table;
        InMemorySettingsStore settings;
        ScriptedUser user;
        ASSERT_TRUE(FillFromCatalog(db, table, "sp_orders", true, settings, user));
        ASSERT_TRUE(ExecuteProcedure(db, table, settings, user));
    }
    std::ifstream log(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    std::remove(path);
    // Number, parameter type, C type, SQL type, buffer length.
    const auto line = [](int number, int ioType, int cType, int sqlType) {
        return std::to_string(number) + " " + std::to_string(ioType) + " " + std::to_string(cType) +
               " " + std::to_string(sqlType) + " 4";
    };
    EXPECT_EQ(lines, (std::vector<std::string>{
                         line(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER),
                         line(2, SQL_PARAM_OUTPUT, SQL_C_UTINYINT, SQL_DECIMAL),
                         line(3, SQL_PARAM_INPUT_OUTPUT, SQL_C_CHAR, SQL_VARCHAR),
                     }));
}

TEST_F(Execution, PlaceholderValuesReachTheServer)
{
    // The values the binding presents, read back from the procedure's rows:
    // timestamps as 1900-12-31 23:59:59, dates as that day, times as 23:59:59.
    ASSERT_TRUE(FillFromCatalog(db, table, "sp_dates", true, settings, user));
    // The test binds and executes by itself and leaves out ExecuteProcedure, so that the open
    // result can be read from the statement handle.
    CStoredProcedureColumns rs(&db);
    // ODBC counts parameters from 1 and the vector from 0, hence p - 1. The binding has to be done
    // before the statement is executed.
    for (int p = 1; p <= 3; ++p)
        ASSERT_TRUE(
            rs.BindProcedureParameter(p, *table.ParamBindings()[static_cast<size_t>(p - 1)]));
    ASSERT_TRUE(rs.ExecuteStatement("{CALL sp_dates (?,?,?)}"));
    // Fetches directly through ODBC, as no field exchange is set up for these columns.
    ASSERT_EQ(SQLFetch(rs.m_hstmt), SQL_SUCCESS);
    std::vector<std::string> values;
    for (SQLUSMALLINT c = 1; c <= 3; ++c) {
        char text[64] = {0};
        SQLLEN length = 0;
        ASSERT_TRUE(
            SQL_SUCCEEDED(SQLGetData(rs.m_hstmt, c, SQL_C_CHAR, text, sizeof text, &length)));
        values.push_back(text);
    }
    // Day, time and stamp agree with a single timestamp: the date column shows its day, the time
    // column its clock part.
    EXPECT_EQ(values, (std::vector<std::string>{"1900-12-31", "23:59:59", "1900-12-31 23:59:59"}));
    EXPECT_EQ(rs.ParamTimestamp.year, 1900);
    EXPECT_EQ(rs.ParamTimestamp.second, 59);
}
