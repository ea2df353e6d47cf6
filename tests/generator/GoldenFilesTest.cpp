// Whole generated files compared byte for byte with golden files (CR LF line
// ends, no line end after the last line). Orders.cpp and Orders.h are the
// worked examples; the others cover the blocks that depend on the counts.

#include "ClassWriters.h"
#include "GeneratorTestSupport.h"
#include "HeaderWriter.h"
#include "ImplementationWriter.h"

#include <gtest/gtest.h>

namespace {

struct GoldenCase {
    const char* title;
    const char* className;
    const char* fileName;
    const char* listedName;
    const char* guid; // all zeros: the plain guard
    void (*fill)(ProcedureColumnTable&);
};

void FillNoRows(ProcedureColumnTable&) {}

// Parameters of every kind and member type, no result columns: the Move
// override, the numeric and decimal arguments, a return value without the
// "Param" suffix, a type without an RFX call, an empty name and a row of an
// unknown kind.
void FillParametersOnly(ProcedureColumnTable& table)
{
    AddRows(table,
            {
                {"@RETURN_VALUE", "Return_Value", "CByteArray", "SQL_VARBINARY", "4"},
                {"@amount", "Param_Input", "CString", "SQL_NUMERIC", "19", 4},
                {"@rate", "Param_Input_Output", "CString", "SQL_DECIMAL", "10", 2},
                {"@code", "Param_Input", "CString", "SQL_CHAR", "8"},
                {"@when", "Param_Output", "TIMESTAMP_STRUCT", "SQL_TIMESTAMP", "16"},
                {"@stamp", "Param_Input_Output", "CTime", "SQL_DATE", "10"},
                {"@flag", "Param_Input", "BOOL", "SQL_BIT", "1"},
                {"@level", "Param_Input", "BYTE", "SQL_TINYINT", "1"},
                {"@ratio", "Param_Output", "float", "SQL_REAL", "4"},
                {"@weight", "Param_Input", "double", "SQL_FLOAT", "8"},
                {"@count", "Param_Output", "int", "SQL_SMALLINT", "2"},
                {"@picture", "Param_Input", "CLongBinary", "SQL_LONGVARBINARY", "2147483647"},
                {"@money", "Param_Input", "CMoney", "SQL_NUMERIC", "19", 4},
                {"", "Param_Output", "long", "SQL_INTEGER", "4"},
                {"@ghost", "<Param_Type_Unknown>", "long", "SQL_INTEGER", "4"},
            });
}

// Result columns only: no m_nParams, no m_nDefaultType, no Move; a numeric
// result column gets no SQL type or scale; names that need the stem rules.
void FillResultsOnly(ProcedureColumnTable& table)
{
    AddRows(table, {
                       {"dbo.total", "Result_Col", "CString", "SQL_NUMERIC", "19", 4},
                       {"Price$", "Result_Col", "double", "SQL_DOUBLE", "8"},
                       {"a@b", "Result_Col", "long", "SQL_INTEGER", "4"},
                       {"small", "Result_Col", "int", "SQL_SMALLINT", "2"},
                       {"tiny", "Result_Col", "BYTE", "SQL_TINYINT", "1"},
                       {"real", "Result_Col", "float", "SQL_REAL", "4"},
                       {"done", "Result_Col", "BOOL", "SQL_BIT", "1"},
                       {"born", "Result_Col", "CTime", "SQL_DATE", "10"},
                       {"seen", "Result_Col", "TIMESTAMP_STRUCT", "SQL_TIMESTAMP", "16"},
                       {"raw", "Result_Col", "CByteArray", "SQL_VARBINARY", "255"},
                       {"doc", "Result_Col", "CLongBinary", "SQL_LONGVARBINARY", "2147483647"},
                   });
}

const GoldenCase kCases[] = {
    {"Orders", "COrders", "Orders.cpp", "Orders_Get", kOrdersGuid, FillOrdersExample},
    {"Noop", "CNoop", "Noop.cpp", "Noop", "00000000-0000-0000-0000-000000000000", FillNoRows},
    {"OrderDetail", "COrderDetail", "OrderDetail.cpp", "Order Detail",
     "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0", FillParametersOnly},
    {"Catalog", "CCatalog", "Catalog.cpp", "dbo.Catalog", "C0FFEE00-1234-4ABC-8DEF-0123456789AB",
     FillResultsOnly},
};

void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.title;
}

class GoldenFiles : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFiles, BothFilesAsWrittenToDisk)
{
    const GoldenCase& c = GetParam();
    ProcedureColumnTable table;
    c.fill(table);
    TempDir dir;
    const GenerationRequest request = RequestFor(table, c.className, c.fileName, dir.Path());
    ScriptedUser user;
    WriterContext context{table, c.listedName, user, c.guid};

    ASSERT_TRUE(WriteImplementationFile(request, context).written);
    ASSERT_TRUE(WriteHeaderFile(request, context).written);
    EXPECT_TRUE(user.questions.empty());
    EXPECT_TRUE(user.messages.empty());

    const std::string base = std::string(c.title);
    ExpectMatchesGolden(ReadBytes(dir / c.fileName), base + ".cpp");
    ExpectMatchesGolden(ReadBytes(dir / (base + ".h")), base + ".h");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{base + ".cpp", base + ".h"}));
}

INSTANTIATE_TEST_SUITE_P(Generator, GoldenFiles, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.title); });

} // namespace
