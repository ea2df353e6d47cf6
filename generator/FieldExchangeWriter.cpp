#include "FieldExchangeWriter.h"

#include "GeneratorNames.h"
#include "ProcedureColumnTable.h"
#include "TextUtil.h"

namespace {

struct RfxCall {
    std::string_view cppType;
    std::string_view opening;
};

const RfxCall kRfxCalls[] = {
    {"CByteArray", "\n\tRFX_Binary(pFX, _T(\"["},
    {"BOOL", "\n\tRFX_Bool(pFX, _T(\"["},
    {"CString", "\n\tRFX_Text(pFX, _T(\"["},
    {"double", "\n\tRFX_Double(pFX, _T(\"["},
    {"CLongBinary", "\n\tRFX_LongBinary(pFX, _T(\"["},
    {"long", "\n\tRFX_Long(pFX, _T(\"["},
    {"int", "\n\tRFX_Int(pFX, _T(\"["},
    {"BYTE", "\n\tRFX_Byte(pFX, _T(\"["},
    {"float", "\n\tRFX_Single(pFX, _T(\"["},
    {"CTime", "\n\tRFX_Date(pFX, _T(\"["},
    {"TIMESTAMP_STRUCT", "\n\tRFX_Date(pFX, _T(\"["},
};

const RfxCall* RfxCallOf(std::string_view cppType)
{
    for (const RfxCall& call : kRfxCalls)
        if (cppType == call.cppType)
            return &call;
    return nullptr;
}

// A binding line: the RFX call's opening, the column name as it is, the
// member (with "Param" for a parameter) and the arguments after it.
bool AppendLine(const ProcedureColumnTable& table, int row, ColumnKind kind, TextBuilder& line)
{
    using namespace std::string_view_literals;
    const std::string& cppType = table.GetCellText(row, kCppDataType);
    const RfxCall* call = RfxCallOf(cppType);
    if (call == nullptr || kind == ColumnKind::Other)
        return false;
    const std::string& name = table.GetCellText(row, kColumnName);
    const std::string_view suffix = IsParameter(kind) ? "Param"sv : ""sv;
    if (cppType != "CByteArray"sv && cppType != "CString"sv) {
        AppendParts(line, call->opening, name, "]\"), m_"sv, MemberStem(name), suffix, ");"sv);
        return true;
    }
    // Binary and text members take the length; a numeric or decimal text
    // parameter or return value also its SQL type and scale.
    const std::string& length = table.GetCellText(row, kLength);
    const std::string& sqlType = table.GetCellText(row, kSqlDataType);
    if (cppType == "CString"sv && kind != ColumnKind::ResultColumn &&
        (sqlType == "SQL_NUMERIC"sv || sqlType == "SQL_DECIMAL"sv)) {
        AppendParts(line, call->opening, name, "]\"), m_"sv, MemberStem(name), suffix, ", "sv,
                    length, ", "sv, sqlType, ", "sv, text::Decimal(table.Scale(row)), ");"sv);
        return true;
    }
    AppendParts(line, call->opening, name, "]\"), m_"sv, MemberStem(name), suffix, ", "sv, length,
                ");"sv);
    return true;
}

} // namespace

std::string BindingLine(const ProcedureColumnTable& table, int row)
{
    TextBuilder line;
    AppendLine(table, row, KindOfRow(table.GetCellText(row, kColumnType)), line);
    return std::string(line.View());
}

void WriteDoFieldExchange(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out)
{
    out.Write("\n\nvoid " + request.ClassName + "::DoFieldExchange(CFieldExchange* pFX)\n{");

    TextBuilder outputColumns;
    TextBuilder outputParams;
    TextBuilder inputParams;
    TextBuilder inOutParams;
    for (int row = 0; row < request.RowCount; ++row) {
        const ColumnKind kind = KindOfRow(table.GetCellText(row, kColumnType));
        switch (kind) {
        case ColumnKind::ResultColumn: AppendLine(table, row, kind, outputColumns); break;
        case ColumnKind::ReturnValue:
        case ColumnKind::Output: AppendLine(table, row, kind, outputParams); break;
        case ColumnKind::Input: AppendLine(table, row, kind, inputParams); break;
        case ColumnKind::InputOutput: AppendLine(table, row, kind, inOutParams); break;
        case ColumnKind::Other: break;
        }
    }

    // Each section's text goes out with its "\n" as one piece.
    if (request.FieldCount != 0) {
        out.Write("\n\t// RFX field mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::outputColumn);");
        outputColumns.Append("\n");
        out.Write(outputColumns.View());
    }
    if (request.OutputParamCount != 0 || !outputParams.empty()) {
        out.Write("\n\t// RFX output param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::outputParam);");
        outputParams.Append("\n");
        out.Write(outputParams.View());
    }
    if (request.InputParamCount != 0) {
        out.Write("\n\t// RFX input param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::inputParam);");
        inputParams.Append("\n");
        out.Write(inputParams.View());
    }
    if (request.InOutParamCount != 0) {
        out.Write("\n\t// RFX input_output param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::inoutParam);");
        inOutParams.Append("\n");
        out.Write(inOutParams.View());
    }
    const bool anyCount = request.InputParamCount != 0 || request.InOutParamCount != 0 ||
                          request.OutputParamCount != 0 || request.FieldCount != 0 ||
                          request.ReturnValueCount != 0;
    out.Write(anyCount ? "}" : "\n}");
}
