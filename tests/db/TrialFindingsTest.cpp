// Finding the result columns on the test bed: describing first falls back
// to the trial execution (MariaDB describes no prepared call), the run's
// result sets are counted, and trial values reach the procedure or are
// refused before anything runs.

#include "DbTestSupport.h"
#include "ResultSetDiscovery.h"
#include "TrialValueConversion.h"
#include "WritingProcedure.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>

namespace {

// Fills a column table from the catalog, executes the procedure against a live MariaDB source, and
// checks the columns, the result set count and the messages that come out. Run does both steps in
// that order and leaves its results in the fixture's table, found and user. GoogleTest builds a
// new fixture for each test, but within one test these members carry over from run to run. The
// CallText and TrialValueConversion tests need no connection: they check the call text and the
// conversion of values directly.
class Findings : public ::testing::Test {
protected:
    void SetUp() override { Connect(db, "QuorvaneTrial"); }

    // Returns the answer of the execution alone. A failed catalog fill is recorded by EXPECT_TRUE
    // and the run goes on, since the ASSERT macros cannot be used in a function that returns a
    // value. Filling again on each call removes the result columns of an earlier run.
    bool Run(const std::string& procedure, const TrialOptions& options = {})
    {
        EXPECT_TRUE(FillFromCatalog(db, table, procedure, true, settings, user));
        return ExecuteProcedure(db, table, settings, user, options, &found);
    }

    CDatabase db;
    ProcedureColumnTable table;
    InMemorySettingsStore settings;
    // Collects the messages shown. They pile up across runs, so one check for emptiness at the end
    // of a test covers all its runs.
    ScriptedUser user;
    // Describes the latest run only, so read it before calling Run again.
    TrialFindings found;
};

} // namespace

TEST(CallText, TheExecTextTheSqlServerKindsDescribe)
{
    // markers leaves out the return value: 2 markers with a return value give three question marks
    // in all. No markers means no trailing blank after the name. A dot does not cause quoting but
    // a blank does, and a closing bracket inside the name is doubled, so a]b c becomes [a]]b c].
    struct Case {
        const char* name;
        int markers;
        bool returnValue;
        const char* text;
    } cases[] = {
        {"sp_orders", 3, false, "EXEC sp_orders ?, ?, ?"},
        {"sp_orders", 2, true, "EXEC ? = sp_orders ?, ?"},
        {"sp_noparams", 0, false, "EXEC sp_noparams"},
        {"fn_one", 0, true, "EXEC ? = fn_one"},
        {"dbo.Orders_Get", 1, false, "EXEC dbo.Orders_Get ?"},
        // Quoted as the call escape quotes it.
        {"my proc", 1, false, "EXEC [my proc] ?"},
        {"a]b c", 0, true, "EXEC ? = [a]]b c]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcedureExecText(c.name, c.markers, c.returnValue), c.text) << c.name;
}

TEST_F(Findings, DescribingFirstFallsBackToTheRunOnMariaDB)
{
    // The SQL Server kinds' EXEC text is refused, the call escape prepared
    // with no columns: both run the procedure, and a committed run keeps
    // its row to show that it ran.
    for (bool sqlServerKind : {true, false}) {
        // Made anew for each pass, so the row count starts at 0 both times.
        WritingProcedure procedure;
        TrialOptions options(TrialRun::Commit);
        options.sqlServerKind = sqlServerKind;
        ASSERT_TRUE(Run(procedure.Name(), options))
            << (user.messages.empty() ? "" : user.messages[0].text);
        // False means that the columns came from running the procedure, not from describing it.
        EXPECT_FALSE(found.described);
        EXPECT_EQ(found.resultSets, 1);
        EXPECT_EQ(table.FieldCount(), 2);
        // Exactly 1: the failed attempt to describe did not run the procedure a second time.
        EXPECT_EQ(procedure.Rows(), 1) << "sqlServerKind " << sqlServerKind;
        EXPECT_EQ(table.StatusText(),
                  "Procedure Name: " + procedure.Name() + "; m_nFields = 2; m_nParams = 1");
    }
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Findings, TheRunCountsItsResultSets)
{
    // fields counts the columns of the first result set only. With SELECT 1 AS a followed by
    // SELECT 'x' AS b, 'y' AS c, fields is 1 and resultSets is 2.
    struct Case {
        const char* parameters;
        const char* body;
        int fields;
        int resultSets;
        const char* line; // what ends the status text, empty for nothing
    } cases[] = {
        {"IN p INT", "SET @quorvane_seen = p;", 0, 0, kNoResultSetText},
        {"", "SELECT 1 AS a, 2 AS b;", 2, 1, ""},
        {"", "SELECT 1 AS a; SELECT 'x' AS b, 'y' AS c;", 1, 2,
         "The procedure returned 2 result sets; the class reads the first."},
        {"", "SELECT 1 AS a; SELECT 2 AS b; SELECT 3 AS c;", 1, 3,
         "The procedure returned 3 result sets; the class reads the first."},
        // MariaDB's driver returns output values as a result of their own
        // after the rows: that is no result set of the procedure's.
        {"IN p INT, OUT total INT, INOUT note VARCHAR(20)",
         "SELECT p AS n; SET total = 2; SET note = 'x';", 1, 1, ""},
        // A result set that only looks like them (another name) counts.
        {"OUT total INT", "SELECT 1 AS n; SELECT 2 AS total2; SET total = 3;", 1, 2,
         "The procedure returned 2 result sets; the class reads the first."},
    };
    for (const Case& c : cases) {
        // The failure texts name the body, as the procedure's own name would not tell which case
        // broke.
        OwnProcedure procedure(c.parameters, c.body);
        ASSERT_TRUE(Run(procedure.Name()))
            << c.body << ": " << (user.messages.empty() ? "" : user.messages[0].text);
        EXPECT_EQ(table.FieldCount(), c.fields) << c.body;
        EXPECT_EQ(found.resultSets, c.resultSets) << c.body;
        std::string status = "Procedure Name: " + procedure.Name() +
                             "; m_nFields = " + std::to_string(c.fields) +
                             "; m_nParams = " + std::to_string(table.ParamCount());
        // A case without a remark must end right after the parameter count, with no full stop
        // added.
        if (*c.line)
            status += std::string(". ") + c.line;
        EXPECT_EQ(table.StatusText(), status);
    }
    // Several result sets, or none, are reported in the status text only and do not raise a
    // message.
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Findings, AProcedureThatFailsAfterItsRowsKeepsTheColumns)
{
    // The SELECT delivers its row before SIGNAL raises the error. By then the columns are known,
    // so the run still succeeds, the one result set is counted and no message appears.
    OwnProcedure procedure(
        "", "SELECT 1 AS a; SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fails later';");
    ASSERT_TRUE(Run(procedure.Name()));
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(found.resultSets, 1);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Findings, TrialValuesReachTheProcedure)
{
    // The body answers only if all three values arrive as given, so a single wrong conversion
    // leaves the table without fields.
    OwnProcedure procedure("IN p INT, IN label VARCHAR(10), IN day DATE",
                           "IF p = 5 AND label = 'EU' AND day = '2024-02-29' THEN "
                           "SELECT p AS five, label AS region, day AS on_day; END IF;");
    TrialOptions options;
    // The blanks around 5 are deliberate: a whole number converts with them.
    options.values = {{"p", " 5 "}, {"label", "EU"}, {"day", "2024-02-29"}};
    ASSERT_TRUE(Run(procedure.Name(), options))
        << (user.messages.empty() ? "" : user.messages[0].text);
    EXPECT_EQ(table.FieldCount(), 3);
    // Rows count from 0 and the three parameters take 0 to 2, so row 3 is the first result column.
    EXPECT_EQ(table.GetCellText(3, kColumnName), "five");
    EXPECT_EQ(found.resultSets, 1);

    // Without them the placeholders make it return nothing.
    ASSERT_TRUE(Run(procedure.Name()));
    // The three fields of the first run are gone, because Run filled the table from the catalog
    // again.
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(found.resultSets, 0);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Findings, AValueThatDoesNotConvertIsRefusedBeforeAnythingRuns)
{
    // Combined with the commit option below, any execution would leave a row, which makes a count
    // of 0 proof that nothing ran.
    WritingProcedure procedure;
    // In the second case p_id is fine and only nobody is unknown: one bad entry refuses the whole
    // set.
    struct Case {
        TrialValues values;
        const char* message;
    } cases[] = {
        {{{"p_id", "abc"}},
         "The value <abc> given for <p_id> does not convert: a whole number from -2147483648 to "
         "2147483647 is expected."},
        {{{"p_id", "1"}, {"nobody", "2"}},
         "has no input or input/output parameter <nobody> to give a value for."},
    };
    for (const Case& c : cases) {
        TrialOptions options(TrialRun::Commit);
        options.values = c.values;
        // Exactly one message is expected for each case, so the one from the case before must go
        // first.
        user.messages.clear();
        EXPECT_FALSE(Run(procedure.Name(), options));
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_NE(user.messages[0].text.find(c.message), std::string::npos)
            << user.messages[0].text;
        EXPECT_EQ(user.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(procedure.Rows(), 0) << "nothing ran";
        // The single parameter row, with no result columns added.
        EXPECT_EQ(table.RowCount(), 1) << "the table is as the catalog filled it";
    }
}

TEST(TrialValueConversion, TextsByTypeAndWhatIsRefused)
{
    // cType and length matter only where converts is true; the zeros in refused rows are fillers.
    // The rows sit at the edges of each type: 2147483648 is one too many for an integer, 1e39 is
    // beyond a float, tinyint is unsigned and takes 255 but not -1, and 2023 has no 29 February.
    // Binary text needs two hex digits for a byte, so 0x1F2e gives 2 bytes and ABC is refused.
    struct Case {
        int32_t sqlType;
        const char* text;
        bool converts;
        SQLSMALLINT cType;
        SQLLEN length;
    } cases[] = {
        {SQL_INTEGER, "-2147483648", true, SQL_C_SLONG, 4},
        {SQL_INTEGER, "2147483648", false, 0, 0},
        {SQL_INTEGER, "12abc", false, 0, 0},
        {SQL_INTEGER, "", false, 0, 0},
        {SQL_INTEGER, "+7", true, SQL_C_SLONG, 4},
        {SQL_SMALLINT, "32768", false, 0, 0},
        {SQL_TINYINT, "255", true, SQL_C_UTINYINT, 1},
        {SQL_TINYINT, "-1", false, 0, 0},
        {SQL_BIT, "1", true, SQL_C_BIT, 1},
        {SQL_BIT, "2", false, 0, 0},
        {SQL_BIGINT, "9223372036854775807", true, SQL_C_CHAR, 19},
        {SQL_BIGINT, "1.5", false, 0, 0},
        {SQL_DECIMAL, "-12.50", true, SQL_C_CHAR, 6},
        {SQL_NUMERIC, "1e3", false, 0, 0},
        {SQL_NUMERIC, ".", false, 0, 0},
        {SQL_DOUBLE, "-2e10", true, SQL_C_DOUBLE, 8},
        {SQL_FLOAT, "1,5", false, 0, 0},
        {SQL_REAL, "1e39", false, 0, 0},
        {SQL_REAL, "0.25", true, SQL_C_FLOAT, 4},
        {SQL_TIMESTAMP, "2024-02-29 23:59:59.5", true, SQL_C_TIMESTAMP, 16},
        {SQL_TIMESTAMP, "2024-02-29", true, SQL_C_TIMESTAMP, 16},
        {SQL_TIMESTAMP, "2023-02-29", false, 0, 0},
        {SQL_TIMESTAMP, "2024-01-31 24:00:00", false, 0, 0},
        {SQL_DATE, "2024-13-01", false, 0, 0},
        {SQL_DATE, "2024-01-31 10:00", false, 0, 0},
        {SQL_TIME, "10:20", true, SQL_C_TIMESTAMP, 16},
        {SQL_TIME, "10:61:00", false, 0, 0},
        {SQL_TIME, "10:20:", false, 0, 0},
        {SQL_VARCHAR, " any text ", true, SQL_C_CHAR, 10},
        {SQL_WVARCHAR, "", true, SQL_C_CHAR, 0},
        {SQL_VARBINARY, "0x1F2e", true, SQL_C_BINARY, 2},
        {SQL_BINARY, "ABC", false, 0, 0},
        {SQL_BINARY, "zz", false, 0, 0},
        {-11, "6F9619FF-8B86-D011-B42D-00C04FC964FF", true, SQL_C_CHAR, 36}, // a GUID: as text
    };
    for (const Case& c : cases) {
        BoundTrialValue value;
        std::string expected;
        // An assertion, as the checks below would read a value that was never filled in.
        ASSERT_EQ(ConvertTrialValue(c.sqlType, c.text, value, expected), c.converts)
            << c.sqlType << " " << c.text;
        // A refusal has to say what would have been accepted; the message to the user needs that
        // text.
        if (!c.converts) {
            EXPECT_FALSE(expected.empty());
            continue;
        }
        EXPECT_EQ(value.cType, c.cType) << c.text;
        // Length in bytes: the size of the C type for numbers and times, the number of characters
        // for these texts. The blanks around any text are kept, which gives 10, and a bigint
        // travels as its 19 digits.
        EXPECT_EQ(value.length, c.length) << c.text;
    }
    BoundTrialValue stamp;
    std::string expected;
    // A T between date and time is accepted as well as a blank.
    ASSERT_TRUE(ConvertTrialValue(SQL_TIMESTAMP, "2024-02-29T08:09:10.123", stamp, expected));
    TIMESTAMP_STRUCT ts{};
    // Copied out instead of cast, since a byte buffer need not be aligned for the struct.
    std::memcpy(&ts, stamp.bytes.data(), sizeof ts);
    EXPECT_EQ(ts.year, 2024);
    EXPECT_EQ(ts.day, 29);
    EXPECT_EQ(ts.hour, 8);
    EXPECT_EQ(ts.second, 10);
    // The fraction counts billionths of a second, so .123 becomes 123000000.
    EXPECT_EQ(ts.fraction, 123000000u);
}

TEST(TrialValueConversion, EveryPlaceholderConverts)
{
    // A parameter without a given value gets its placeholder, so a type whose placeholder did not
    // convert could not be run without the user supplying a value.
    for (int32_t type :
         {SQL_BIT,       SQL_TINYINT,       SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT,      SQL_NUMERIC,
          SQL_DECIMAL,   SQL_REAL,          SQL_FLOAT,    SQL_DOUBLE,  SQL_DATE,        SQL_TIME,
          SQL_TIMESTAMP, SQL_CHAR,          SQL_VARCHAR,  SQL_WCHAR,   SQL_LONGVARCHAR, SQL_BINARY,
          SQL_VARBINARY, SQL_LONGVARBINARY, -11}) {
        BoundTrialValue value;
        std::string expected;
        EXPECT_TRUE(ConvertTrialValue(type, PlaceholderText(3, type), value, expected)) << type;
    }
    // The number passed in shows up in the integer text. The empty text for SQL_WVARCHAR is valid
    // too: the table above converts it with length 0.
    EXPECT_EQ(PlaceholderText(3, SQL_INTEGER), "3");
    EXPECT_EQ(PlaceholderText(3, SQL_TIMESTAMP), "1900-12-31 23:59:59");
    EXPECT_EQ(PlaceholderText(3, SQL_WVARCHAR), "");
}
