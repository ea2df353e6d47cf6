#include "FieldExchangeWriter.h"

#include "GeneratorNames.h"
#include "ProcedureColumnTable.h"
#include "TextUtil.h"

namespace {

struct RfxCall {
    const char* cppType;
    const char* opening;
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

const char* OpeningOf(const std::string& cppType)
{
    for (const RfxCall& call : kRfxCalls)
        if (cppType == call.cppType)
            return call.opening;
    return nullptr;
}

// The arguments after the member: the length for binary and text members,
// and for a numeric or decimal parameter or return value also its SQL type
// and scale.
void AppendEnding(const ProcedureColumnTable& table, int row, bool isResultColumn,
                  std::string& line)
{
    const std::string& cppType = table.GetCellText(row, kCppDataType);
    if (cppType == "CByteArray" || cppType == "CString") {
        line += ", ";
        line += table.GetCellText(row, kLength);
        const std::string& sqlType = table.GetCellText(row, kSqlDataType);
        if (cppType == "CString" && !isResultColumn &&
            (sqlType == "SQL_NUMERIC" || sqlType == "SQL_DECIMAL")) {
            line += ", ";
            line += sqlType;
            line += ", ";
            line += text::Decimal(table.Scale(row));
        }
    }
    line += ");";
}

} // namespace

bool AppendBindingLine(const ProcedureColumnTable& table, int row, std::string& line)
{
    const char* opening = OpeningOf(table.GetCellText(row, kCppDataType));
    const std::string& kind = table.GetCellText(row, kColumnType);
    const bool isParameter = IsParameterKind(kind);
    const bool isResultColumn = kind == kKindResultCol;
    if (opening == nullptr || !(isParameter || isResultColumn || kind == kKindReturnValue))
        return false;

    const std::string& name = table.GetCellText(row, kColumnName);
    line += opening;
    line += name;
    line += "]\"), m_";
    line += MakeMemberStem(name);
    if (isParameter)
        line += "Param";
    AppendEnding(table, row, isResultColumn, line);
    return true;
}

void WriteDoFieldExchange(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out)
{
    out.Write("\n\nvoid " + request.ClassName + "::DoFieldExchange(CFieldExchange* pFX)\n{");

    std::string outputColumns;
    std::string outputParams;
    std::string inputParams;
    std::string inOutParams;
    for (int row = 0; row < request.RowCount; ++row) {
        const std::string& kind = table.GetCellText(row, kColumnType);
        std::string* section = nullptr;
        if (kind == kKindResultCol)
            section = &outputColumns;
        else if (kind == kKindReturnValue || kind == kKindParamOutput)
            section = &outputParams;
        else if (kind == kKindParamInput)
            section = &inputParams;
        else if (kind == kKindParamInputOutput)
            section = &inOutParams;
        if (section != nullptr)
            AppendBindingLine(table, row, *section);
    }

    if (request.FieldCount != 0) {
        out.Write("\n\t// RFX field mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::outputColumn);");
        out.Write(outputColumns + "\n");
    }
    if (request.OutputParamCount != 0 || !outputParams.empty()) {
        out.Write("\n\t// RFX output param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::outputParam);");
        out.Write(outputParams + "\n");
    }
    if (request.InputParamCount != 0) {
        out.Write("\n\t// RFX input param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::inputParam);");
        out.Write(inputParams + "\n");
    }
    if (request.InOutParamCount != 0) {
        out.Write("\n\t// RFX input_output param mapping");
        out.Write("\n\tpFX->SetFieldType(CFieldExchange::inoutParam);");
        out.Write(inOutParams + "\n");
    }
    const bool anyCount = request.InputParamCount != 0 || request.InOutParamCount != 0 ||
                          request.OutputParamCount != 0 || request.FieldCount != 0 ||
                          request.ReturnValueCount != 0;
    out.Write(anyCount ? "}" : "\n}");
}
