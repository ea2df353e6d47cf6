// The rules inside the generated text, case by case: member stems, names,
// the GUID suffix, the call escape, initialisers, binding lines and the
// blocks that depend on the counts.

#include "ClassWriters.h"
#include "FieldExchangeWriter.h"
#include "GeneratorNames.h"
#include "GeneratorTestSupport.h"
#include "Guid.h"
#include "HeaderWriter.h"
#include "ImplementationWriter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A stem is the middle of a member name, without the "m_" before it or the "Param" after it, so it
// may be empty. Spaces and dots become "_" and other unusable bytes "X", one for one. Different
// names can therefore share a stem, as "a b" and "a.b" do; UniqueMemberStems sorts that out later.
TEST(MemberStem, Cases)
{
    const std::pair<std::string, std::string> cases[] = {
        {"@RETURN_VALUE", "RETURN_VALUE"},
        {"@order id", "order_id"},
        {"dbo.total", "dbo_total"},
        {"a@b", "aXb"},
        {"@x@y", "xXy"},
        {"Price$", "PriceX"},
        {"", ""},
        {"@", ""},
        {"\t@id\r\n", "id"},      // white space trimmed after the "@" went
        {"a\tb", "aXb"},          // inner white space other than spaces
        {"caf\xC3\xA9", "cafXX"}, // every byte from 0x80 up
        {" lead", "_lead"},       // a space becomes "_" before trimming
    };
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(MakeMemberStem(name), stem) << name;
}

TEST(GeneratedNames, HeaderFileNameAndGuard)
{
    EXPECT_EQ(HeaderFileName("Orders.cpp"), "Orders.h");
    EXPECT_EQ(HeaderFileName("a.b.cpp"), "a.h");
    EXPECT_EQ(HeaderFileName("Orders"), ".h");
    EXPECT_EQ(GuardName("Orders.h", ""), "ORDERS_H");
    EXPECT_EQ(GuardName("my.x.h", "__S"), "MY_X.H__S");
    // Every letter is upper-cased, the first and last of the alphabet too;
    // digits, "_" and bytes from 0x80 up stay as they are.
    EXPECT_EQ(GuardName("Pizza.h", ""), "PIZZA_H");
    EXPECT_EQ(GuardName("abcdefghijklmnopqrstuvwxyz_09\xC3\xA9.h", ""),
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ_09\xC3\xA9_H");

    Guid guid;
    ASSERT_TRUE(ParseGuid(kOrdersGuid, guid));
    EXPECT_EQ(GuardName("Orders.h", MakeGuidSuffix(guid)),
              "ORDERS_H__1A2B3C4D_5E6F_7A8B_9C0D_1E2F3A4B5C6D__INCLUDED_");
}

TEST(GuidSuffix, ParsesFormatsAndFailsToThePlainGuard)
{
    Guid guid;
    // Braces and lower-case digits are accepted on input, but the suffix is always written without
    // braces and in upper case.
    ASSERT_TRUE(ParseGuid("{1a2b3c4d-5e6f-7a8b-9c0d-1e2f3a4b5c6d}", guid));
    EXPECT_EQ(MakeGuidSuffix(guid), "__1A2B3C4D_5E6F_7A8B_9C0D_1E2F3A4B5C6D__INCLUDED_");
    // A default-made Guid gives an empty suffix, and an empty suffix is what selects the plain
    // guard.
    EXPECT_EQ(MakeGuidSuffix(Guid()), "");
    // After the first text, each breaks one rule: no hyphens, a digit too few, a letter that is
    // not hexadecimal, and a "+" where a hyphen belongs.
    for (const char* bad :
         {"", "1A2B3C4D5E6F7A8B9C0D1E2F3A4B5C6D", "1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6",
          "1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6G", "1A2B3C4D+5E6F-7A8B-9C0D-1E2F3A4B5C6D"})
        EXPECT_FALSE(ParseGuid(bad, guid)) << bad;

    // A text that is no GUID gives the plain guard rather than a random one.
    EXPECT_EQ(GuidSuffixFor("00000000-0000-0000-0000-000000000000"), "");
    EXPECT_EQ(GuidSuffixFor("nonsense"), "");
}

TEST(GuidSuffix, RandomGuidsAreVersionFourAndNew)
{
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const Guid guid = NewRandomGuid();
        // The top four bits of Data3 hold the version, 4 for random GUIDs. The top two bits of
        // Data4[0] hold the variant, binary 10, so that byte lies between 0x80 and 0xBF.
        EXPECT_EQ(guid.Data3 >> 12, 4);
        EXPECT_EQ(guid.Data4[0] >> 6, 2);
        const std::string suffix = MakeGuidSuffix(guid);
        // The length is fixed: 2 leading underscores, 32 digits with 4 underscores between the
        // groups, and 11 characters of "__INCLUDED_" make 49.
        EXPECT_EQ(suffix.size(), 49u);
        seen.insert(suffix);
    }
    // The set drops repeats, so 20 entries mean that all 20 suffixes differed.
    EXPECT_EQ(seen.size(), 20u);
}

// The parameter count includes the return values, so the list gets params minus returnValues
// markers: 3 and 1 give "(?,?)" after "? =". When the difference is zero or negative, as with 0
// and 1, the parentheses go as well. A name with a space is put in brackets, while a dot alone
// does not call for them.
TEST(DefaultSql, CallText)
{
    struct Case {
        int32_t params, returnValues;
        const char* name;
        const char* call;
    };
    const Case cases[] = {
        {0, 0, "Noop", "{CALL Noop}"},
        {2, 0, "Orders_Get", "{CALL Orders_Get (?,?)}"},
        {3, 1, "Orders_Get", "{? = CALL Orders_Get (?,?)}"},
        {1, 1, "Orders_Get", "{? = CALL Orders_Get}"},
        {1, 0, "Order Detail", "{CALL [Order Detail] (?)}"},
        {0, 1, "Odd", "{? = CALL Odd}"}, // more return values than parameters
        {-3, 0, "Neg", "{CALL Neg}"},
        {1, 0, "dbo.Orders", "{CALL dbo.Orders (?)}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultSqlCallText(c.name, c.params, c.returnValues), c.call) << c.name;
}

// The call text inside the literal is escaped like every name.
TEST(DefaultSql, TheReturnedLiteralIsEscaped)
{
    // The brackets come from the space in the name and the backslashes from the escape. Each quote
    // gains one backslash and the single backslash is doubled, so the generated literal reads back
    // as the original name.
    TextSink sink;
    WriteGetDefaultSQL(GenerationRequest(), "say \"hi\"\\now", sink);
    EXPECT_NE(sink.Text().find("\treturn _T(\"{CALL [say \\\"hi\\\"\\\\now]}\");\r\n}"),
              std::string::npos)
        << sink.Text();
}

TEST(MemberNames, RepeatsGetTheSmallestFreeNumber)
{
    struct Case {
        std::vector<TestRow> rows;
        std::vector<std::string> stems;
    };
    const Case cases[] = {
        {{{"@id", "Param_Input", "long"}, {"id", "Param_Input", "long"}}, {"id", "id2"}},
        {{{"a b", "Result_Col", "long"},
          {"a.b", "Result_Col", "long"},
          {"a_b", "Result_Col", "long"}},
         {"a_b", "a_b2", "a_b3"}},
        // The number a repeat gets may itself be taken already.
        {{{"x", "Result_Col", "int"},
          {"x2", "Result_Col", "int"},
          {"x", "Result_Col", "int"},
          {"x", "Result_Col", "int"}},
         {"x", "x2", "x3", "x4"}},
        {{{"x", "Result_Col", "int"}, {"x", "Result_Col", "int"}, {"x2", "Result_Col", "int"}},
         {"x", "x2", "x22"}},
        // Member names, not stems, decide: a parameter and a column of one
        // stem differ by "Param"; a column may take a parameter's name.
        {{{"@id", "Param_Input", "long"}, {"id", "Result_Col", "long"}}, {"id", "id"}},
        {{{"idParam", "Result_Col", "long"}, {"@id", "Param_Output", "long"}}, {"idParam", "id2"}},
        {{{"@RETURN_VALUE", "Return_Value", "long"}, {"RETURN_VALUE", "Result_Col", "long"}},
         {"RETURN_VALUE", "RETURN_VALUE2"}},
        // A row of no kind has no member and takes no name; a member of a
        // type without initialiser or binding still does.
        {{{"x", "<Param_Type_Unknown>", "long"}, {"x", "Result_Col", "long"}}, {"x", "x"}},
        {{{"x", "Result_Col", "CMoney"}, {"x", "Result_Col", "long"}}, {"x", "x2"}},
        {{{"", "Param_Output", "long"}, {"@", "Param_Output", "long"}}, {"", "2"}},
        // Parameters and columns are numbered apart: m_aParam, m_a2Param,
        // then m_a, m_a2, m_a3.
        {{{"@a", "Param_Input", "long"},
          {"@a", "Param_Output", "long"},
          {"a", "Result_Col", "long"},
          {"a", "Result_Col", "long"},
          {"a", "Result_Col", "long"}},
         {"a", "a2", "a", "a2", "a3"}},
        // The recordset's own members are taken: a column of such a name
        // would hide one (its parameter form, with "Param", would not).
        {{{"nFields", "Result_Col", "long"},
          {"@nParams", "Param_Input", "long"},
          {"m_hstmt", "Result_Col", "long"},
          {"hstmt", "Return_Value", "long"},
          {"pDatabase", "Result_Col", "long"},
          {"strFilter", "Result_Col", "CString"},
          {"strSort", "Result_Col", "CString"},
          {"nDefaultType", "Result_Col", "int"},
          {"nFields", "Result_Col", "long"}},
         {"nFields2", "nParams", "m_hstmt", "hstmt2", "pDatabase2", "strFilter2", "strSort2",
          "nDefaultType2", "nFields3"}},
    };
    for (const Case& c : cases) {
        ProcedureColumnTable table;
        for (const TestRow& row : c.rows)
            AddRows(table, {row});
        EXPECT_EQ(UniqueMemberStems(table, table.RowCount()), c.stems) << c.rows[0].name;
    }

    // Only the rows the request visits, and never past the table's end.
    ProcedureColumnTable table;
    AddRows(table, {{"x", "Result_Col", "long"}, {"x", "Result_Col", "long"}});
    EXPECT_EQ(UniqueMemberStems(table, 1), std::vector<std::string>{"x"});
    EXPECT_EQ(UniqueMemberStems(table, INT32_MAX), (std::vector<std::string>{"x", "x2"}));
    EXPECT_TRUE(UniqueMemberStems(table, -5).empty());
}

// The declaration, the initialiser and the binding line of a repeat use the
// one name it got.
TEST(MemberNames, EveryPlaceUsesTheSameName)
{
    ProcedureColumnTable table;
    AddRows(table, {{"@id", "Param_Input", "long"}, {"id", "Param_Input", "long"}});
    const GenerationRequest request = RequestFor(table, "C", "C.cpp");
    const std::string implementation = ImplementationText(request, table, "p");
    const std::string header = HeaderText(request, table, "");
    for (const char* line : {"\tm_idParam = 0;\r\n\tm_id2Param = 0;\r\n",
                             "RFX_Long(pFX, _T(\"[@id]\"), m_idParam);\r\n"
                             "\tRFX_Long(pFX, _T(\"[id]\"), m_id2Param);"})
        EXPECT_NE(implementation.find(line), std::string::npos) << line;
    EXPECT_NE(header.find("\tlong m_idParam;\r\n\tlong m_id2Param;\r\n"), std::string::npos);
}

// Counters only the library API can pass: worked out in 64 bits, and a
// marker list too long to write is refused before any file exists.
TEST(DefaultSql, CountsAtTheLimitsOfTheirType)
{
    struct Case {
        int32_t params, returnValues;
        bool written;
    };
    const Case cases[] = {
        {INT32_MAX, INT32_MIN, false}, // 4,294,967,295 markers
        {INT32_MAX, 0, false},         {1000001, 0, false}, {1000000, 0, true},
        {INT32_MIN, INT32_MAX, true}, // no markers at all
        {INT32_MIN, 0, true},
    };
    for (const Case& c : cases) {
        ProcedureColumnTable table;
        TempDir dir;
        GenerationRequest request = RequestFor(table, "CWide", "Wide.cpp", dir.Path());
        request.counts.ParamCount = c.params;
        request.counts.ReturnValueCount = c.returnValues;
        request.counts.OutputParamCount = INT32_MAX;
        ScriptedUser user;
        WriterContext context{table, "Wide", user, kOrdersGuid};
        EXPECT_EQ(WriteImplementationFile(request, context).written, c.written) << c.params;
        EXPECT_EQ(user.messages.size(), c.written ? 0u : 1u) << c.params;
        EXPECT_EQ(dir.Names().size(), c.written ? 1u : 0u) << c.params;
    }
    ScriptedUser user;
    ProcedureColumnTable table;
    WriterContext context{table, "Wide", user, kOrdersGuid};
    GenerationRequest request = RequestFor(table, "CWide", "Wide.cpp", "/nonexistent");
    request.counts.ParamCount = INT32_MAX;
    request.counts.ReturnValueCount = -1;
    EXPECT_FALSE(WriteImplementationFile(request, context).written);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{
                                "The call of this class would need 2147483648 parameter markers; "
                                "at most 1000000 can be written."});
}

TEST(Constructor, InitialiserEndings)
{
    // The ending is what follows "m_" and the stem. For a parameter it therefore starts with
    // "Param", while return values and result columns go straight to the equals sign.
    struct Case {
        const char* cppType;
        const char* kind;
        const char* ending; // null: no initialiser
    };
    // Only a long or int return value starts at -1; the other initialised types start at their
    // zero, FALSE or empty text whatever the kind. Type names are compared with case, so "Long" is
    // not "long" and gets nothing.
    const Case cases[] = {
        {"long", "Return_Value", " = -1;"},
        {"int", "Return_Value", " = -1;"},
        {"long", "Param_Input", "Param = 0;"},
        {"long", "Result_Col", " = 0;"},
        {"CString", "Param_Output", "Param = _T(\"\");"},
        {"float", "Param_Input_Output", "Param = 0.0f;"},
        {"BOOL", "Return_Value", " = FALSE;"},
        {"BYTE", "Return_Value", " = 0;"},
        {"double", "Result_Col", " = 0.0;"},
        {"CTime", "Result_Col", nullptr},
        {"TIMESTAMP_STRUCT", "Param_Input", nullptr},
        {"CByteArray", "Result_Col", nullptr},
        {"long", "<Param_Type_Unknown>", nullptr},
        {"Long", "Result_Col", nullptr},
    };
    for (const Case& c : cases) {
        const char* ending = InitialiserEnding(c.cppType, c.kind);
        if (c.ending == nullptr)
            EXPECT_EQ(ending, nullptr) << c.cppType << " " << c.kind;
        else
            EXPECT_STREQ(ending, c.ending) << c.cppType << " " << c.kind;
    }
}

// Runs one section writer alone on a fresh sink. The step is a function pointer, so the
// constructor and the field exchange tests can share this helper; the rows are limited by the
// request's RowCount, as the request alone decides how many are visited.
std::string Body(const GenerationRequest& request, const ProcedureColumnTable& table,
                 void (*step)(const GenerationRequest&, const ClassRows&, TextSink&))
{
    TextSink sink;
    step(request, ClassRows(table, request.RowCount), sink);
    return sink.Text();
}

TEST(Constructor, BlocksFollowTheCounts)
{
    ProcedureColumnTable none;
    EXPECT_EQ(Body(RequestFor(none, "C", "C.cpp"), none, WriteConstructorBody), "\r\n}");

    ProcedureColumnTable params;
    AddRows(params, {{"@id", "Param_Input", "long"}});
    EXPECT_EQ(Body(RequestFor(params, "C", "C.cpp"), params, WriteConstructorBody),
              "\r\n\t// Param Init\r\n\tm_idParam = 0;\r\n\tm_nParams = 1;\r\n\r\n"
              "\tm_nDefaultType = snapshot;\r\n}");

    ProcedureColumnTable results;
    AddRows(results, {{"n", "Result_Col", "CTime"}});
    EXPECT_EQ(Body(RequestFor(results, "C", "C.cpp"), results, WriteConstructorBody),
              "\r\n\t// Field Init\r\n\tm_nFields = 1;\r\n}");

    // A parameter row the counts do not know of still gets its initialiser.
    ProcedureColumnTable uncounted;
    AddRows(uncounted, {{"@id", "Param_Input", "long"}});
    GenerationRequest request = RequestFor(uncounted, "C", "C.cpp");
    request.counts.ParamCount = 0;
    request.counts.InputParamCount = 0;
    EXPECT_EQ(Body(request, uncounted, WriteConstructorBody),
              "\r\n\t// Param Init\r\n\tm_idParam = 0;\r\n\tm_nParams = 0;\r\n\r\n"
              "\tm_nDefaultType = snapshot;\r\n}");
}

TEST(FieldExchange, BindingLines)
{
    struct Case {
        TestRow row;
        const char* line; // after "\n\t"; empty: no line
    };
    // SQL type and scale follow the length only when a CString belongs to a parameter or return
    // value and the type is exactly SQL_NUMERIC or SQL_DECIMAL. A result column, a CByteArray or a
    // lower-case "sql_decimal" stops at the length. Types without a length argument, such as long,
    // end after the member.
    const Case cases[] = {
        {{"@amount", "Param_Input", "CString", "SQL_NUMERIC", "19", 4},
         "RFX_Text(pFX, _T(\"[@amount]\"), m_amountParam, 19, SQL_NUMERIC, 4);"},
        {{"amount", "Result_Col", "CString", "SQL_NUMERIC", "19", 4},
         "RFX_Text(pFX, _T(\"[amount]\"), m_amount, 19);"},
        {{"@RETURN_VALUE", "Return_Value", "CByteArray", "SQL_VARBINARY", "4"},
         "RFX_Binary(pFX, _T(\"[@RETURN_VALUE]\"), m_RETURN_VALUE, 4);"},
        {{"@RETURN_VALUE", "Return_Value", "CString", "SQL_DECIMAL", "12", 3},
         "RFX_Text(pFX, _T(\"[@RETURN_VALUE]\"), m_RETURN_VALUE, 12, SQL_DECIMAL, 3);"},
        {{"@d", "Param_Output", "CString", "sql_decimal", "12", 3},
         "RFX_Text(pFX, _T(\"[@d]\"), m_dParam, 12);"},
        {{"@raw", "Param_Output", "CByteArray", "SQL_NUMERIC", "9", 2},
         "RFX_Binary(pFX, _T(\"[@raw]\"), m_rawParam, 9);"},
        {{"", "Param_Output", "long"}, "RFX_Long(pFX, _T(\"[]\"), m_Param);"},
        {{"", "Result_Col", "long"}, "RFX_Long(pFX, _T(\"[]\"), m_);"},
        {{"@t", "Param_Output", "TIMESTAMP_STRUCT"}, "RFX_Date(pFX, _T(\"[@t]\"), m_tParam);"},
        // The column text stays one literal whatever the name holds.
        {{"@a\"b", "Param_Input", "long"}, "RFX_Long(pFX, _T(\"[@a\\\"b]\"), m_aXbParam);"},
        {{"a\\b\nc", "Result_Col", "CString", "SQL_VARCHAR", "9"},
         "RFX_Text(pFX, _T(\"[a\\\\b\\012c]\"), m_aXbXc, 9);"},
        {{"s", "Result_Col", "float"}, "RFX_Single(pFX, _T(\"[s]\"), m_s);"},
        {{"@m", "Param_Input", "CMoney"}, ""},
        {{"@u", "<Param_Type_Unknown>", "long"}, ""},
    };
    for (const Case& c : cases) {
        ProcedureColumnTable table;
        AddRows(table, {c.row});
        // The line starts with its own line feed and has none at the end. It is a bare "\n" here
        // because only the sink turns line feeds into CR LF.
        EXPECT_EQ(BindingLine(table, 0), *c.line ? std::string("\n\t") + c.line : "") << c.row.name;
    }
}

TEST(FieldExchange, SectionsFollowTheCounts)
{
    // The head stops right after the opening brace, since each section starts with its own line
    // end.
    const std::string head = "\r\n\r\nvoid C::DoFieldExchange(CFieldExchange* pFX)\r\n{";

    ProcedureColumnTable none;
    EXPECT_EQ(Body(RequestFor(none, "C", "C.cpp"), none, WriteDoFieldExchange), head + "\r\n}");

    // Only an input parameter without an RFX call: the section is still
    // written, and the brace follows on the next line.
    ProcedureColumnTable unbound;
    AddRows(unbound, {{"@m", "Param_Input", "CMoney"}});
    EXPECT_EQ(Body(RequestFor(unbound, "C", "C.cpp"), unbound, WriteDoFieldExchange),
              head + "\r\n\t// RFX input param mapping"
                     "\r\n\tpFX->SetFieldType(CFieldExchange::inputParam);\r\n}");

    // A return value alone is bound in the output parameter section.
    ProcedureColumnTable returnOnly;
    AddRows(returnOnly, {{"@RETURN_VALUE", "Return_Value", "long"}});
    EXPECT_EQ(Body(RequestFor(returnOnly, "C", "C.cpp"), returnOnly, WriteDoFieldExchange),
              head + "\r\n\t// RFX output param mapping"
                     "\r\n\tpFX->SetFieldType(CFieldExchange::outputParam);"
                     "\r\n\tRFX_Long(pFX, _T(\"[@RETURN_VALUE]\"), m_RETURN_VALUE);\r\n}");

    // A return value without an RFX call: no section, and the brace follows
    // the opening one directly.
    ProcedureColumnTable unboundReturn;
    AddRows(unboundReturn, {{"@RETURN_VALUE", "Return_Value", "CMoney"}});
    EXPECT_EQ(Body(RequestFor(unboundReturn, "C", "C.cpp"), unboundReturn, WriteDoFieldExchange),
              head + "}");

    // Sections come in their fixed order whatever the parameters' order.
    ProcedureColumnTable mixed;
    // The rows are listed in an order that differs from the sections, so copying the table order
    // would fail the comparisons below.
    AddRows(mixed, {{"@io", "Param_Input_Output", "int"},
                    {"@in", "Param_Input", "int"},
                    {"@out", "Param_Output", "int"},
                    {"col", "Result_Col", "int"}});
    const std::string text = Body(RequestFor(mixed, "C", "C.cpp"), mixed, WriteDoFieldExchange);
    const size_t field = text.find("// RFX field mapping");
    const size_t output = text.find("// RFX output param mapping");
    const size_t input = text.find("// RFX input param mapping");
    const size_t inout = text.find("// RFX input_output param mapping");
    // A missing section gives npos, the largest size_t. The chain of strict comparisons together
    // with the last check thus proves that all four sections exist, not only that they are in
    // order.
    EXPECT_LT(field, output);
    EXPECT_LT(output, input);
    EXPECT_LT(input, inout);
    EXPECT_NE(inout, std::string::npos);
}

std::string Header(const ProcedureColumnTable& table, const std::string& suffix = "")
{
    return HeaderText(RequestFor(table, "CNoop", "Noop.cpp"), table, suffix);
}

TEST(Header, DeclarationsAndBlocks)
{
    ProcedureColumnTable none;
    const std::string empty = Header(none);
    EXPECT_EQ(empty.find("#ifndef\t_NOOP_H_\r\n#define\t_NOOP_H_\r\n"), 0u);
    EXPECT_NE(empty.find("\tDECLARE_DYNAMIC(CNoop)\r\n\r\n\tBOOL ExecDirect();"),
              std::string::npos);
    // With no result columns the class gets the Move override; the table further down has one and
    // must not get it.
    EXPECT_NE(
        empty.find("\r\n\tvirtual void Move(long lRows, WORD wFetchType = SQL_FETCH_RELATIVE);"),
        std::string::npos);
    const std::string end = "\r\n\r\n#endif // _NOOP_H_";
    // Comparing the tail rather than searching for it also proves that no line end follows the
    // last line.
    EXPECT_EQ(empty.substr(empty.size() - end.size()), end);

    // Any member type is declared verbatim; a row of another kind is not.
    ProcedureColumnTable odd;
    AddRows(odd, {{"@m", "Param_Input", "CMoney"},
                  {"@u", "<Param_Type_Unknown>", "long"},
                  {"c", "Result_Col", "unsigned char"}});
    // The field block comes first although the parameter row was added before the column, so the
    // blocks have a fixed order as well.
    const std::string text = Header(odd);
    EXPECT_NE(text.find("// Field data\r\n\tunsigned char m_c;\r\n\r\n// Param data\r\n"
                        "\tCMoney m_mParam;\r\n\r\n\tBOOL"),
              std::string::npos);
    EXPECT_EQ(text.find("m_u"), std::string::npos);
    EXPECT_EQ(text.find("Move("), std::string::npos);
}

// The parameter block follows the counts or the rows, whichever has one.
TEST(Header, ParamBlockForUncountedRowsAndForCountsWithoutRows)
{
    ProcedureColumnTable uncounted;
    AddRows(uncounted, {{"@id", "Param_Input", "long"}});
    GenerationRequest request = RequestFor(uncounted, "CNoop", "Noop.cpp");
    request.counts.ParamCount = 0;
    request.counts.InputParamCount = 0;
    EXPECT_NE(HeaderText(request, uncounted, "")
                  .find("\tDECLARE_DYNAMIC(CNoop)\r\n\r\n"
                        "// Param data\r\n\tlong m_idParam;\r\n"),
              std::string::npos);

    ProcedureColumnTable none;
    request = RequestFor(none, "CNoop", "Noop.cpp");
    request.counts.ParamCount = 2;
    EXPECT_NE(HeaderText(request, none, "")
                  .find("\tDECLARE_DYNAMIC(CNoop)\r\n\r\n"
                        "// Param data\r\n\r\n\tBOOL ExecDirect();"),
              std::string::npos);
}

TEST(Header, EveryRequestGetsANewGuard)
{
    ProcedureColumnTable table;
    TempDir dir;
    // One answer is enough: a write into an empty folder asks nothing, so the yes is left for the
    // second write, when Noop.h is already there.
    ScriptedUser user({true});
    WriterContext context{table, "Noop", user, ""};
    const GenerationRequest request = RequestFor(table, "CNoop", "Noop.cpp", dir.Path());
    ASSERT_TRUE(WriteHeaderFile(request, context).written);
    const std::string first = ReadBytes(dir / "Noop.h");
    ASSERT_TRUE(WriteHeaderFile(request, context).written);
    const std::string second = ReadBytes(dir / "Noop.h");
    EXPECT_EQ(first.find("#if !defined(QRVN_NOOP_H__"), 0u);
    // Request and context are the same for both writes, so the texts can differ only through a
    // guard made anew each time.
    EXPECT_NE(first, second);
}

TEST(TextSink, EveryLineFeedBecomesCrLfAndNothingElseChanges)
{
    TextSink sink;
    sink.Write("a\nb");
    sink.Write("\n\n");
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // The lone carriage return must stay single: only line feeds are changed.
    sink.Write(std::string("c\r\0d", 4));
    sink.Write("");
    EXPECT_EQ(sink.Text(), std::string("a\r\nb\r\n\r\nc\r\0d", 12));
}

} // namespace
