// The procedure-column catalog fill against the test bed.

#include "ProcedureColumnCatalog.h"
#include "CStoredProcedureColumns.h"
#include "DbTestSupport.h"
#include "Settings.h"

#include <gtest/gtest.h>

namespace {

// The text has six cells: name, parameter kind, SQL type, C++ type, length and nullability. The
// scale is not among them, so it is compared separately.
struct ExpectedRow {
    const char* text; // the row text, every cell followed by a tab
    int32_t scale;
};

void ExpectTable(const ProcedureColumnTable& table, const std::vector<ExpectedRow>& rows,
                 Counts counts)
{
    ASSERT_EQ(table.RowCount(), static_cast<int>(rows.size())) << table.ProcedureName();
    for (int r = 0; r < table.RowCount(); ++r) {
        EXPECT_EQ(table.RowText(r), rows[static_cast<size_t>(r)].text) << "row " << r;
        EXPECT_EQ(table.Scale(r), rows[static_cast<size_t>(r)].scale) << "row " << r;
    }
    EXPECT_EQ(table.FieldCount(), counts.FieldCount);
    EXPECT_EQ(table.ParamCount(), counts.ParamCount);
    EXPECT_EQ(table.InputParamCount(), counts.InputParamCount);
    EXPECT_EQ(table.InOutParamCount(), counts.InOutParamCount);
    EXPECT_EQ(table.OutputParamCount(), counts.OutputParamCount);
    EXPECT_EQ(table.ReturnValueCount(), counts.ReturnValueCount);
}

// Holds the raw ODBC codes. In columnType 1 is input, 2 input/output and 4 output; in dataType 4
// is SQL_INTEGER, 3 SQL_DECIMAL and -9 SQL_WVARCHAR.
struct Binding {
    int32_t columnType, dataType, precision, length, scale;
};

void ExpectBindings(const ProcedureColumnTable& table, const std::vector<Binding>& expected)
{
    ASSERT_EQ(table.ParamBindings().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const CParamBindInfo& b = *table.ParamBindings()[i];
        const Binding& e = expected[i];
        EXPECT_EQ(b.ColumnType, e.columnType) << i;
        EXPECT_EQ(b.DataType, e.dataType) << i;
        EXPECT_EQ(b.Precision, e.precision) << i;
        EXPECT_EQ(b.Length, e.length) << i;
        EXPECT_EQ(b.Scale, e.scale) << i;
    }
}

class ColumnCatalog : public ::testing::Test {
protected:
    void SetUp() override { Connect(db, "QuorvaneSqlServer"); }

    // True means that the work did not fail, not that rows were found: an unknown procedure and a
    // driver without the catalog function also give true. Tests must check the table as well.
    bool Fill(const std::string& name, bool withBindings = true)
    {
        return FillFromCatalog(db, table, name, withBindings, settings, user);
    }

    CDatabase db;
    ProcedureColumnTable table;
    InMemorySettingsStore settings;
    ScriptedUser user;
};

} // namespace

TEST_F(ColumnCatalog, InOutAndInputOutputParameters)
{
    ASSERT_TRUE(Fill("sp_orders"));
    // MariaDB reports varchar as SQL_WVARCHAR, NULLABLE 2 and no scale for
    // character types (the null marker 32484).
    ExpectTable(table,
                {{"p_id\tParam_Input\tSQL_INTEGER\tlong\t4\tYes\t", 0},
                 {"p_total\tParam_Output\tSQL_DECIMAL\tCString\t12\tYes\t", 2},
                 {"p_note\tParam_Input_Output\tSQL_WVARCHAR\tCString\t160\tYes\t", 32484}},
                {0, 3, 1, 1, 1, 0});
    // Bindings follow the row order. For p_total the length 12 is the precision 10 plus a sign and
    // a decimal point; for p_note 160 is 40 characters of 4 bytes. The null marker is carried into
    // the binding's scale as it is.
    ExpectBindings(table, {{1, 4, 10, 4, 0}, {4, 3, 10, 12, 2}, {2, -9, 40, 160, 32484}});
    EXPECT_EQ(table.ProcedureName(), "sp_orders");
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_orders; m_nFields = 0; m_nParams = 3");
    EXPECT_TRUE(user.messages.empty());
}

// The return value is the first row, has an empty name and counts in m_nParams, yet gets no
// binding: three rows, two bindings. Code that pairs rows with bindings by index is therefore off
// by one for functions.
TEST_F(ColumnCatalog, ReturnValueFirstGetsScaleButNoBinding)
{
    ASSERT_TRUE(Fill("fn_add"));
    ExpectTable(table,
                {{"\tReturn_Value\tSQL_INTEGER\tlong\t4\tYes\t", 0},
                 {"a\tParam_Input\tSQL_INTEGER\tlong\t4\tYes\t", 0},
                 {"b\tParam_Input\tSQL_INTEGER\tlong\t4\tYes\t", 0}},
                {0, 3, 2, 0, 0, 1});
    ExpectBindings(table, {{1, 4, 10, 4, 0}, {1, 4, 10, 4, 0}});
    EXPECT_EQ(table.StatusText(), "Procedure Name: fn_add; m_nFields = 0; m_nParams = 3");
}

// The options choose the C++ type of a date or timestamp column. The blanks around
// TIMESTAMP_STRUCT must be trimmed before use, and p_time, whose option is not set, falls back to
// CString.
TEST_F(ColumnCatalog, DateAndTimeTypesUseTheOptions)
{
    settings::Write(settings, settings::RfxDate, "CTime");
    settings::Write(settings, settings::RfxTimeStamp, "  TIMESTAMP_STRUCT ");
    ASSERT_TRUE(Fill("sp_dates"));
    // ODBC 2 codes 9, 10, 11 (the environment is an ODBC 2 application).
    ExpectTable(table,
                {{"p_day\tParam_Input\tSQL_DATE\tCTime\t6\tYes\t", 32484},
                 {"p_time\tParam_Input\tSQL_TIME\tCString\t6\tYes\t", 32484},
                 {"p_stamp\tParam_Input\tSQL_TIMESTAMP\tTIMESTAMP_STRUCT\t16\tYes\t", 32484}},
                {0, 3, 3, 0, 0, 0});
}

// Only the integer and decimal types report a scale; bit, real, double, character and binary ones
// carry the null marker. The length of p_text is 65535 times 4, or 262140.
TEST_F(ColumnCatalog, EveryNumericAndCharacterParameterType)
{
    ASSERT_TRUE(Fill("sp_numbers"));
    ExpectTable(table,
                {{"p_small\tParam_Input\tSQL_SMALLINT\tint\t2\tYes\t", 0},
                 {"p_tiny\tParam_Input\tSQL_TINYINT\tBYTE\t1\tYes\t", 0},
                 {"p_bit\tParam_Input\tSQL_BIT\tBOOL\t1\tYes\t", 32484},
                 {"p_real\tParam_Input\tSQL_REAL\tfloat\t4\tYes\t", 32484},
                 {"p_double\tParam_Input\tSQL_DOUBLE\tdouble\t8\tYes\t", 32484},
                 {"p_dec\tParam_Input\tSQL_DECIMAL\tCString\t10\tYes\t", 3},
                 {"p_char\tParam_Input\tSQL_WCHAR\tCString\t40\tYes\t", 32484},
                 {"p_text\tParam_Input\tSQL_WLONGVARCHAR\tCString\t262140\tYes\t", 32484},
                 {"p_bin\tParam_Input\tSQL_VARBINARY\tCByteArray\t16\tYes\t", 32484}},
                {0, 9, 9, 0, 0, 0});
}

// Uses a connection of its own, since the fixture's is to the SQL Server kind. Without bindings
// the rows, scales and counters are filled as usual and only ParamBindings stays empty.
TEST_F(ColumnCatalog, AnywhereVariantCollectsNoBindings)
{
    CDatabase anywhere;
    Connect(anywhere, "QuorvaneAnywhere");
    ASSERT_TRUE(FillFromCatalog(anywhere, table, "list_orders", false, settings, user));
    ExpectTable(table,
                {{"p_from\tParam_Input\tSQL_DATE\tCString\t6\tYes\t", 32484},
                 {"p_count\tParam_Input\tSQL_INTEGER\tlong\t4\tYes\t", 0}},
                {0, 2, 2, 0, 0, 0});
    EXPECT_TRUE(table.ParamBindings().empty());
}

// The catalog gives no rows in either case, so the fill cannot tell a procedure without parameters
// from one that does not exist. Both succeed silently, and the status text still takes the name
// asked for.
TEST_F(ColumnCatalog, NoRowsForAProcedureWithoutParametersOrAnUnknownName)
{
    for (const char* name : {"sp_noparams", "no_such_procedure"}) {
        ASSERT_TRUE(Fill(name));
        EXPECT_EQ(table.RowCount(), 0);
        EXPECT_EQ(table.ParamCount(), 0);
        EXPECT_EQ(table.StatusText(),
                  std::string("Procedure Name: ") + name + "; m_nFields = 0; m_nParams = 0");
    }
    EXPECT_TRUE(user.messages.empty());
}

// The first fill leaves three rows and three bindings. If the second did not clear them, the table
// would hold four of each and the counters would add up.
TEST_F(ColumnCatalog, RefillReplacesRowsCountersAndBindings)
{
    ASSERT_TRUE(Fill("sp_orders"));
    ASSERT_TRUE(Fill("sp with space"));
    ExpectTable(table, {{"n\tParam_Input\tSQL_INTEGER\tlong\t4\tYes\t", 0}}, {0, 1, 1, 0, 0, 0});
    ExpectBindings(table, {{1, 4, 10, 4, 0}});
}

// The escape goes before each _ and %, and before the escape itself, or a backslash in a name
// would be read as escaping the next character. It is inserted whole, even if it is longer than
// one character, as "!!" shows. An empty escape leaves the name unchanged.
TEST(SearchPattern, EscapesWildcardsAndTheEscapeItself)
{
    struct Case {
        const char* name;
        const char* escape;
        const char* pattern;
    } cases[] = {
        {"sp_noparams", "\\", "sp\\_noparams"},
        {"a%b_c", "\\", "a\\%b\\_c"},
        {"back\\slash", "\\", "back\\\\slash"},
        {"plain", "\\", "plain"},
        {"sp_x", "", "sp_x"},
        {"sp_x", "!!", "sp!!_x"},
        {"", "\\", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeSearchPattern(c.name, c.escape), c.pattern) << c.name;
}

TEST_F(ColumnCatalog, NameIsNotTakenAsAPattern)
{
    // Unescaped, the catalog matches sp1noparams too: the fault the escape mends.
    {
        // The underscore in the raw name matches any one character, so the row found is the
        // parameter of sp1noparams. The block ends the recordset's life before Fill uses the same
        // connection.
        CStoredProcedureColumns raw(&db);
        ASSERT_TRUE(raw.Open(nullptr, nullptr, "sp_noparams", nullptr, -1));
        ASSERT_FALSE(raw.IsBOF());
        EXPECT_EQ(raw.m_strColumnName, "decoy");
    }
    // No rows is the right answer here, as sp_noparams has no parameters; a decoy row would mean
    // that the name was taken as a pattern.
    ASSERT_TRUE(Fill("sp_noparams"));
    EXPECT_EQ(table.RowCount(), 0);
    ASSERT_TRUE(Fill("sp1noparams"));
    ExpectTable(table, {{"decoy\tParam_Input\tSQL_INTEGER\tlong\t4\tYes\t", 0}},
                {0, 1, 1, 0, 0, 0});
}

// The missing function counts as a notice, not a failure: the wrapper shows the text and still
// returns true. The table has the new name and zero counters, so nothing of an earlier procedure
// remains in it.
TEST_F(ColumnCatalog, MissingSQLProcedureColumnsIsReportedAndLeavesTheTableEmpty)
{
    CDatabase hidden;
    Connect(hidden, "QuorvaneNoProcedureColumns");
    EXPECT_TRUE(FillFromCatalog(hidden, table, "sp_orders", true, settings, user));
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.StatusText(), "Procedure Name: sp_orders; m_nFields = 0; m_nParams = 0");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "::SQLProcedureColumns not supported.");
    EXPECT_EQ(user.messages[0].icon, MessageIcon::None);
}

// A closed connection leads to neither an exception nor a message; the result looks the same as
// for a procedure without parameters.
TEST_F(ColumnCatalog, ClosedConnectionGivesAnEmptyCatalogSilently)
{
    db.Close();
    EXPECT_TRUE(Fill("sp_orders"));
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_TRUE(user.messages.empty());
}

TEST(Recordset, MoveFirstAfterReadingReturnsToRowOne)
{
    CDatabase db;
    Connect(db, "QuorvaneSqlServer");
    ScriptedUser user;
    CStoredProcedureColumns rs(&db);
    ASSERT_TRUE(rs.Open(nullptr, nullptr, "sp\\_orders", nullptr, -1));
    EXPECT_FALSE(rs.IsBOF());
    std::vector<std::string> names;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        names.push_back(rs.m_strColumnName);
    EXPECT_EQ(names, (std::vector<std::string>{"p_id", "p_total", "p_note"}));
    rs.MoveNext(); // past the end stays at the end
    EXPECT_TRUE(rs.IsEOF());
    rs.MoveFirst();
    EXPECT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_strColumnName, "p_id");
    EXPECT_EQ(rs.m_strProcedureName, "sp_orders");
    EXPECT_EQ(rs.m_nColumnType, 1);
    EXPECT_EQ(rs.m_nNullable, 2);
    // Closed, it is at both ends, so a reading loop over it ends at once.
    rs.Close();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
}
