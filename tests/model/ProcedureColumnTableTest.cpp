/*
 * Drives the procedure column table through its public calls and checks how tab-separated text
 * becomes cells, how kind codes move the counters, and what removal leaves behind. Counting is a
 * side effect of GetColumnKindText, not of adding a row, so AddCatalogRow asks for the kind text
 * before it adds the row and only then looks at ParamCount. The counters add up from call to call
 * until RemoveAllRows, so every test, and every round of a case table, starts from a new table.
 */
#include "ProcedureColumnTable.h"

#include <gtest/gtest.h>

namespace {

// Adds a catalog-style row the way the catalog fill does: count, add, scale.
void AddCatalogRow(ProcedureColumnTable& table, const char* name, int32_t columnType, int32_t scale)
{
    // This call also counts the column. It must run once per row: a second call would count the
    // same column twice, and without it ParamCount below would miss this row.
    std::string kind = table.GetColumnKindText(columnType);
    // The tab after "Yes" is needed, since a cell is taken only when a tab closes it.
    table.AddRowFromText(std::string(name) + "\t" + kind + "\tSQL_INTEGER\tlong\t4\tYes\t",
                         table.RowCount());
    // The test is on all parameters counted so far, not on this row's kind. For rows of kind 0,
    // input, 0 the count reads 0, 1, 1, so the first keeps scale 0 and the third gets its scale
    // although it is no parameter.
    if (table.ParamCount() != 0)
        table.SetScale(table.RowCount() - 1, scale);
}

// Counts the summary notices; the row notices are not looked at here.
struct SummaryCounter : IProcedureColumnTableObserver {
    void BeforeInsertRow(int) override {}
    void AfterInsertRow(int) override {}
    void BeforeRemoveRow(int) override {}
    void AfterRemoveRow(int) override {}
    void BeforeRemoveAllRows() override {}
    void AfterRemoveAllRows() override {}
    void CellChanged(int, int) override {}
    void SummaryChanged() override { ++summaries; }
    int summaries = 0;
};

// A return value counts as a parameter as well as in its own counter, which is why one of them and
// two inputs give 3 parameters but only 2 inputs.
TEST(ProcedureColumnTable, ReturnValueAndTwoInputsAreCounted)
{
    ProcedureColumnTable table;
    table.SetProcedureName("Orders_Get");
    AddCatalogRow(table, "@RETURN_VALUE", kReturnValue, 0);
    AddCatalogRow(table, "@a", kParamInput, 0);
    AddCatalogRow(table, "@b", kParamInput, 0);
    // Called after the last row, so that the text checked below shows the final counts.
    table.SetFilledStatusText();

    EXPECT_EQ(table.ParamCount(), 3);
    EXPECT_EQ(table.InputParamCount(), 2);
    EXPECT_EQ(table.ReturnValueCount(), 1);
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(table.StatusText(), "Procedure Name: Orders_Get; m_nFields = 0; m_nParams = 3");
}

TEST(ProcedureColumnTable, KindTextsAndCounters)
{
    // The numbers are the counters expected after a single call on a new table. Each kind of
    // parameter raises params and its own counter, so code 2 gives params 1 and inout 1, while a
    // result column raises fields alone. Codes 0 and 6 lie just outside the known range of 1 to 5.
    struct Case {
        int32_t code;
        const char* text;
        int fields, params, in, inout, out, ret;
    };
    const Case cases[] = {
        {1, "Param_Input", 0, 1, 1, 0, 0, 0},
        {2, "Param_Input_Output", 0, 1, 0, 1, 0, 0},
        {3, "Result_Col", 1, 0, 0, 0, 0, 0},
        {4, "Param_Output", 0, 1, 0, 0, 1, 0},
        {5, "Return_Value", 0, 1, 0, 0, 0, 1},
        {0, "<Param_Type_Unknown>", 0, 0, 0, 0, 0, 0},
        {6, "<Param_Type_Unknown>", 0, 0, 0, 0, 0, 0},
        {-1, "<Param_Type_Unknown>", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // With one table shared by all cases the counts would add up: code 2 would find params at
        // 2 instead of 1.
        ProcedureColumnTable table;
        SummaryCounter observer;
        table.SetObserver(&observer);
        EXPECT_EQ(table.GetColumnKindText(c.code), c.text) << c.code;
        // A counted kind tells the observer; an unknown one changes nothing.
        EXPECT_EQ(observer.summaries, c.text[0] == '<' ? 0 : 1) << c.code;
        EXPECT_EQ(table.FieldCount(), c.fields) << c.code;
        EXPECT_EQ(table.ParamCount(), c.params) << c.code;
        EXPECT_EQ(table.InputParamCount(), c.in) << c.code;
        EXPECT_EQ(table.InOutParamCount(), c.inout) << c.code;
        EXPECT_EQ(table.OutputParamCount(), c.out) << c.code;
        EXPECT_EQ(table.ReturnValueCount(), c.ret) << c.code;
    }
}

TEST(ProcedureColumnTable, UnknownKindAfterParameterStillGetsScale)
{
    ProcedureColumnTable table;
    AddCatalogRow(table, "before", 0, 7); // no parameter yet: scale stays 0
    AddCatalogRow(table, "p", kParamInput, 2);
    AddCatalogRow(table, "odd", 0, 32484);
    EXPECT_EQ(table.Scale(0), 0);
    EXPECT_EQ(table.Scale(1), 2);
    EXPECT_EQ(table.Scale(2), 32484);
    EXPECT_EQ(table.ParamCount(), 1);
}

TEST(ProcedureColumnTable, RowTextParsing)
{
    struct Case {
        const char* text;
        int rows;
        std::array<const char*, 6> cells;
    };
    const Case cases[] = {
        {"id\tParam_Input\tSQL_INTEGER\tlong\t4\tNo\t",
         1,
         {"id", "Param_Input", "SQL_INTEGER", "long", "4", "No"}},
        {"a\tb\tc", 1, {"a", "b", "", "", "", ""}},  // text after last tab is lost
        {"a\t\tc\t", 1, {"a", "", "c", "", "", ""}}, // empty cell
        {"no tab at all", 0, {"", "", "", "", "", ""}},
        {"\t", 1, {"", "", "", "", "", ""}},
        {"1\t2\t3\t4\t5\t6\t7\t8\t", 1, {"1", "2", "3", "4", "5", "6"}}, // extra cells ignored
    };
    for (const Case& c : cases) {
        ProcedureColumnTable table;
        // The result is true even for text without a tab, which adds no row. Only RowCount tells
        // whether a row came in.
        EXPECT_TRUE(table.AddRowFromText(c.text, 0));
        // A wrong count ends the whole test here, because the checks below read row 0 and would
        // say nothing useful without it.
        ASSERT_EQ(table.RowCount(), c.rows) << c.text;
        for (int cell = 0; c.rows && cell < kCellCount; ++cell) {
            EXPECT_EQ(table.GetCellText(0, cell), c.cells[static_cast<size_t>(cell)]) << c.text;
        }
        if (c.rows) {
            EXPECT_EQ(table.Scale(0), 0);
        }
    }
}

TEST(ProcedureColumnTable, RowsAppendInOrderAndRoundTripAsRowText)
{
    ProcedureColumnTable table;
    // Position 99 is far past the end of an empty table, yet the two rows land at 0 and 1, in the
    // order they were added.
    table.AddRowFromText("a\t1\t2\t3\t4\t5\t", 99);
    table.AddRowFromText("b\t1\t2\t3\t4\t5\t", 99);
    EXPECT_EQ(table.GetCellText(0, 0), "a");
    EXPECT_EQ(table.GetCellText(1, 0), "b");
    // RowText gives the same form that AddRowFromText reads, closing tab included, so a row can be
    // written out and read back.
    EXPECT_EQ(table.RowText(1), "b\t1\t2\t3\t4\t5\t");
    EXPECT_EQ(table.GetCellText(5, 0), ""); // out of range reads as empty
}

TEST(ProcedureColumnTable, RemoveAllRowsAlwaysResetsCountersBindingsAndName)
{
    ProcedureColumnTable table;
    table.SetProcedureName("sp_orders");
    AddCatalogRow(table, "p", kParamInput, 0);
    AddCatalogRow(table, "c", kResultCol, 0);
    // The list takes over the binding, so emptying it in RemoveAllRows also frees the object.
    table.ParamBindings().push_back(std::make_unique<CParamBindInfo>(1, 4, 10, 4, 0));
    table.RemoveAllRows();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.ParamCount() + table.FieldCount() + table.InputParamCount(), 0);
    EXPECT_TRUE(table.ParamBindings().empty());
    EXPECT_EQ(table.ProcedureName(), "") << "no stale call is left to run";

    // Already empty: the counters still go back to zero.
    table.GetColumnKindText(kReturnValue);
    // No row is added in this round. The kind text alone has raised ParamCount and
    // ReturnValueCount to 1, so a RemoveAllRows that returned early on an empty table would fail
    // the checks below.
    table.ParamBindings().push_back(std::make_unique<CParamBindInfo>(5, 4, 10, 4, 0));
    table.RemoveAllRows();
    EXPECT_EQ(table.ParamCount(), 0);
    EXPECT_EQ(table.ReturnValueCount(), 0);
    EXPECT_TRUE(table.ParamBindings().empty());
}

TEST(ProcedureColumnTable, DeletingOneRowKeepsCountersAndOtherRows)
{
    ProcedureColumnTable table;
    AddCatalogRow(table, "p", kParamInput, 3);
    AddCatalogRow(table, "c1", kResultCol, 0);
    AddCatalogRow(table, "c2", kResultCol, 0);
    table.ParamBindings().push_back(std::make_unique<CParamBindInfo>(1, 4, 10, 4, 3));
    // Row 1 is "c1", so "c2" moves up from 2 to 1 and "p" stays at 0 with its scale. FieldCount
    // stays at 2 with one result column left: the counters tell what was counted since the last
    // reset, not which rows are present.
    table.DeleteRow(1);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetCellText(1, 0), "c2");
    EXPECT_EQ(table.Scale(0), 3);
    EXPECT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.ParamCount(), 1);
    EXPECT_EQ(table.ParamBindings().size(), 1u);
    table.DeleteRow(7); // out of range: nothing happens
    EXPECT_EQ(table.RowCount(), 2);
}

TEST(ProcedureColumnTable, StatusTextForms)
{
    ProcedureColumnTable table;
    EXPECT_EQ(table.StatusText(), "");
    // The initial text shows -1 for both counts although the counters of a new table read 0, so it
    // cannot be used to read them.
    table.SetInitialStatusText();
    EXPECT_EQ(table.StatusText(), "Procedure Name: <None>; m_nFields: -1; m_nParams: -1");
}

} // namespace
