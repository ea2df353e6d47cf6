#include "FieldExchangeWriter.h"

#include "GeneratorNames.h"
#include "ProcedureColumnTable.h"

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
void WriteBindingLine(const ProcedureColumnTable& table, int row, RowFacts facts,
                      const std::string& stem, TextSink& out)
{
    using namespace std::string_view_literals;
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
    out.Write("\n\t", function, "(pFX, _T(\"[", name, "]\"), m_", stem, suffix, ", ", length,
              ");");
}

} // namespace

void AddBindingLine(const ProcedureColumnTable& table, int row, RowFacts facts,
                    const std::string& stem, BindingSections& sections)
{
    StringSink* section = nullptr;
    switch (facts.kind) {
    case ColumnKind::ResultColumn: section = &sections.outputColumns; break;
    case ColumnKind::ReturnValue:
    case ColumnKind::Output: section = &sections.outputParams; break;
    case ColumnKind::Input: section = &sections.inputParams; break;
    case ColumnKind::InputOutput: section = &sections.inOutParams; break;
    case ColumnKind::Other: return;
    }
    WriteBindingLine(table, row, facts, stem, *section);
}

std::string BindingLine(const ProcedureColumnTable& table, int row)
{
    StringSink line;
    const std::vector<std::string> stems = UniqueMemberStems(table, row + 1);
    if (static_cast<size_t>(row) < stems.size())
        WriteBindingLine(table, row, FactsOfRow(table, row), stems[static_cast<size_t>(row)], line);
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

void WriteDoFieldExchange(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out)
{
    BindingSections bindings;
    const std::vector<std::string> stems = UniqueMemberStems(table, request.RowCount);
    for (size_t i = 0; i < stems.size(); ++i) {
        const int row = static_cast<int>(i);
        AddBindingLine(table, row, FactsOfRow(table, row), stems[i], bindings);
    }
    WriteDoFieldExchange(request, bindings, out);
}

void WriteDoFieldExchange(const GenerationRequest& request, const BindingSections& bindings,
                          TextSink& out)
{
    out.Write("\n\nvoid ", request.ClassName, "::DoFieldExchange(CFieldExchange* pFX)\n{");
    if (request.FieldCount != 0) {
        out.Write("\n\t// RFX field mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::outputColumn);");
        out.WriteStored(bindings.outputColumns.Stored());
        out.Write("\n");
    }
    if (request.OutputParamCount != 0 || !bindings.outputParams.empty()) {
        out.Write("\n\t// RFX output param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::outputParam);");
        out.WriteStored(bindings.outputParams.Stored());
        out.Write("\n");
    }
    if (request.InputParamCount != 0) {
        out.Write("\n\t// RFX input param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::inputParam);");
        out.WriteStored(bindings.inputParams.Stored());
        out.Write("\n");
    }
    if (request.InOutParamCount != 0) {
        out.Write("\n\t// RFX input_output param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::inoutParam);");
        out.WriteStored(bindings.inOutParams.Stored());
        out.Write("\n");
    }
    const bool anyCount = request.InputParamCount != 0 || request.InOutParamCount != 0 ||
                          request.OutputParamCount != 0 || request.FieldCount != 0 ||
                          request.ReturnValueCount != 0;
    out.Write(anyCount ? "}" : "\n}");
}
