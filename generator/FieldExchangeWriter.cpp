#include "FieldExchangeWriter.h"

#include "GeneratorNames.h"
#include "ProcedureColumnTable.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The RFX function of a member type; empty for a type without one.
constexpr std::string_view RfxFunctionOf(MemberType type)
{
    switch (type) {
    case MemberType::ByteArray: return "RFX_Binary";
    case MemberType::Bool: return "RFX_Bool";
    case MemberType::String: return "RFX_Text";
    case MemberType::Double: return "RFX_Double";
    case MemberType::LongBinary: return "RFX_LongBinary";
    case MemberType::Long: return "RFX_Long";
    case MemberType::Int: return "RFX_Int";
    case MemberType::Byte: return "RFX_Byte";
    case MemberType::Float: return "RFX_Single";
    case MemberType::Time:
    case MemberType::Timestamp: return "RFX_Date";
    case MemberType::Other: break;
    }
    return std::string_view();
}

// A binding line: the RFX call, the column name as it is (inside the
// literal, escaped), the member (with "Param" for a parameter) and the
// arguments after it. Nothing for a row without one.
void WriteBindingLine(const ClassRows& rows, int row, TextSink& out)
{
    using namespace std::string_view_literals;
    const ProcedureColumnTable& table = rows.table;
    const RowFacts facts = rows.Facts(row);
    const std::string& stem = rows.Stem(row);
    const std::string_view function = RfxFunctionOf(facts.type);
    if (function.empty() || facts.kind == ColumnKind::Other)
        return;
    const Escaped name{table.GetCellText(row, kColumnName)};
    const std::string_view suffix = IsParameter(facts.kind) ? "Param"sv : ""sv;
    if (facts.type != MemberType::ByteArray && facts.type != MemberType::String) {
        out.Write("\n\t", function, "(pFX, _T(\"[", name, "]\"), m_", stem, suffix, ");");
        return;
    }
    // Binary and text members take the length; a numeric or decimal text
    // parameter or return value also its SQL type and scale.
    const std::string& length = table.GetCellText(row, kLength);
    const std::string& sqlType = table.GetCellText(row, kSqlDataType);
    if (facts.type == MemberType::String && facts.kind != ColumnKind::ResultColumn &&
        (sqlType == "SQL_NUMERIC"sv || sqlType == "SQL_DECIMAL"sv)) {
        out.Write("\n\t", function, "(pFX, _T(\"[", name, "]\"), m_", stem, suffix, ", ", length,
                  ", ", sqlType, ", ", Decimal{table.Scale(row)}, ");");
        return;
    }
    out.Write("\n\t", function, "(pFX, _T(\"[", name, "]\"), m_", stem, suffix, ", ", length, ");");
}

// The binding lines of the rows of the given kinds, as stored.
std::string BindingLines(const ClassRows& rows, std::initializer_list<ColumnKind> kinds)
{
    TextSink lines;
    for (int row = 0; row < rows.Count(); ++row)
        if (std::find(kinds.begin(), kinds.end(), rows.Facts(row).kind) != kinds.end())
            WriteBindingLine(rows, row, lines);
    return lines.Text();
}

// One section: its comment, the field type it sets and its lines.
void WriteSection(const char* comment, const char* fieldType, const std::string& lines,
                  TextSink& out)
{
    out.Write("\n\t// RFX ", comment, " mapping");
    out.Write("\n\tpFX->SetFieldType(CFieldExchange::", fieldType, ");");
    out.WriteStored(lines);
    out.Write("\n");
}

} // namespace

std::string BindingLine(const ProcedureColumnTable& table, int row)
{
    TextSink line;
    const ClassRows rows(table, row + 1);
    if (row >= 0 && row < rows.Count())
        WriteBindingLine(rows, row, line);
    // Back to the text as the literals give it: the sink put a CR before
    // every line feed.
    std::string text;
    for (char c : line.Stored())
        if (c == '\n')
            text.back() = c;
        else
            text += c;
    return text;
}

void WriteDoFieldExchange(const GenerationRequest& request, const ClassRows& rows, TextSink& out)
{
    out.Write("\n\nvoid ", request.ClassName, "::DoFieldExchange(CFieldExchange* pFX)\n{");
    const Counts& counts = request.counts;
    if (counts.FieldCount != 0)
        WriteSection("field", "outputColumn", BindingLines(rows, {ColumnKind::ResultColumn}), out);
    // The return value is bound with the output parameters, and its line
    // alone shows the section.
    const std::string output = BindingLines(rows, {ColumnKind::Output, ColumnKind::ReturnValue});
    if (counts.OutputParamCount != 0 || !output.empty())
        WriteSection("output param", "outputParam", output, out);
    if (counts.InputParamCount != 0)
        WriteSection("input param", "inputParam", BindingLines(rows, {ColumnKind::Input}), out);
    if (counts.InOutParamCount != 0)
        WriteSection("input_output param", "inoutParam",
                     BindingLines(rows, {ColumnKind::InputOutput}), out);
    const bool anyCount = counts.InputParamCount != 0 || counts.InOutParamCount != 0 ||
                          counts.OutputParamCount != 0 || counts.FieldCount != 0 ||
                          counts.ReturnValueCount != 0;
    out.Write(anyCount ? "}" : "\n}");
}
