#include "ImplementationWriter.h"

#include "ClassWriters.h"
#include "FieldExchangeWriter.h"
#include "GeneratorNames.h"
#include "OutputFile.h"
#include "ProcedureColumnTable.h"
#include "TextUtil.h"

using namespace std::string_view_literals;

namespace {

// Initial values by member type and column kind.
struct Initialiser {
    std::string_view cppType;
    std::string_view column;      // "Result_Col"
    std::string_view returnValue; // "Return_Value"
    std::string_view parameter;   // "Param_Input", "Param_Input_Output", "Param_Output"
};

const Initialiser kInitialisers[] = {
    {"BOOL", " = FALSE;", " = FALSE;", "Param = FALSE;"},
    {"CString", " = _T(\"\");", " = _T(\"\");", "Param = _T(\"\");"},
    {"double", " = 0.0;", " = 0.0;", "Param = 0.0;"},
    {"long", " = 0;", " = -1;", "Param = 0;"},
    {"int", " = 0;", " = -1;", "Param = 0;"},
    {"BYTE", " = 0;", " = 0;", "Param = 0;"},
    {"float", " = 0.0f;", " = 0.0f;", "Param = 0.0f;"},
};

// Empty when the row gets no initialiser.
std::string_view EndingFor(std::string_view cppType, ColumnKind kind)
{
    for (const Initialiser& entry : kInitialisers) {
        if (cppType != entry.cppType)
            continue;
        if (kind == ColumnKind::ResultColumn)
            return entry.column;
        if (kind == ColumnKind::ReturnValue)
            return entry.returnValue;
        return IsParameter(kind) ? entry.parameter : std::string_view();
    }
    return std::string_view();
}

} // namespace

const char* InitialiserEnding(const std::string& cppType, const std::string& columnType)
{
    const std::string_view ending = EndingFor(cppType, KindOfRow(columnType));
    return ending.empty() ? nullptr : ending.data();
}

std::string DefaultSqlCallText(const std::string& listedProcedureName, int32_t paramCount,
                               int32_t returnValueCount)
{
    std::string name = listedProcedureName;
    if (name.find(' ') != std::string::npos)
        name = "[" + name + "]";

    std::string markers;
    for (long long n = static_cast<long long>(paramCount) - returnValueCount; n > 0; --n)
        markers += "?,";
    if (!markers.empty()) {
        markers.back() = ' ';
        markers = text::TrimRight(markers);
    }

    std::string call = markers.empty() ? "{CALL " + name + "}" : "{CALL " + name + " (" + markers + ")}";
    if (returnValueCount != 0)
        call = "{? = " + call.substr(1);
    return call;
}

void WriteImplementationHead(const GenerationRequest& request, TextSink& out)
{
    const std::string& name = request.ClassName;
    out.Write("// " + request.FileName + " : implementation file\n//");
    out.Write("\n\n");
    out.Write("#include \"StdAfx.h\"\n#include \"" + HeaderFileName(request.FileName) + "\"\n\n");
    out.Write("#ifdef _DEBUG\n#define new DEBUG_NEW\n#undef THIS_FILE\n"
              "static char THIS_FILE[] = __FILE__;\n#endif\n\n");
    out.Write(std::string(kRule) + "\n// " + name + "\n\n");
    out.Write("IMPLEMENT_DYNAMIC(" + name + ", CRecordset)\n\n" + name + "::" + name +
              "(CDatabase* pdb)\n\t : CRecordset(pdb)\n{");
}

void WriteConstructorBody(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out)
{
    TextBuilder fieldInits;
    TextBuilder paramInits;
    for (int row = 0; row < request.RowCount; ++row) {
        const ColumnKind kind = KindOfRow(table.GetCellText(row, kColumnType));
        const std::string_view ending = EndingFor(table.GetCellText(row, kCppDataType), kind);
        if (ending.empty())
            continue;
        TextBuilder& inits = kind == ColumnKind::ResultColumn ? fieldInits : paramInits;
        AppendParts(inits, "\n\tm_"sv, MemberStem(table.GetCellText(row, kColumnName)), ending);
    }

    if (request.FieldCount != 0) {
        out.Write("\n\t// Field Init");
        out.Write(fieldInits.View());
        out.Write("\n\tm_nFields = " + text::Decimal(request.FieldCount) + ";");
    }
    if (request.ParamCount != 0 || !paramInits.empty()) {
        out.Write(request.FieldCount != 0 ? "\n\n\t// Param Init" : "\n\t// Param Init");
        if (!paramInits.empty())
            out.Write(paramInits.View());
        out.Write("\n\tm_nParams = " + text::Decimal(request.ParamCount) + ";");
        out.Write("\n\n\tm_nDefaultType = snapshot;");
    }
    out.Write("\n}");
}

void WriteGetDefaultConnect(const GenerationRequest& request, TextSink& out)
{
    out.Write("\n\nCString " + request.ClassName +
              "::GetDefaultConnect()\n{\n\treturn ODBC_DSN_INFO;\n}");
}

void WriteGetDefaultSQL(const GenerationRequest& request, const std::string& listedProcedureName,
                        TextSink& out)
{
    out.Write("\n\nCString " + request.ClassName + "::GetDefaultSQL()\n{\n\treturn _T(\"");
    out.Write(DefaultSqlCallText(listedProcedureName, request.ParamCount,
                                 request.ReturnValueCount) +
              "\");\n}");
}

void WriteMoveOverride(const GenerationRequest& request, TextSink& out)
{
    out.Write("\n\nvoid " + request.ClassName + "::Move(long lRows, WORD wFetchType)\n{");
    out.Write("\n\tm_bBOF = m_bEOF = TRUE; // By pass CRecordset\n}");
}

void WriteExecDirect(const GenerationRequest& request, TextSink& out)
{
    out.Write("\n\nBOOL " + request.ClassName + "::ExecDirect()\n{");
    out.Write("\n\treturn Open(CRecordset::forwardOnly, NULL, CRecordset::executeDirect);\n}");
}

void WriteDiagnostics(const GenerationRequest& request, TextSink& out)
{
    const std::string& name = request.ClassName;
    out.Write("\n\n" + std::string(kRule) + "\n// " + name + " diagnostics");
    out.Write("\n\n#ifdef _DEBUG");
    out.Write("\nvoid " + name + "::AssertValid() const\n{\n\tCRecordset::AssertValid();\n}");
    out.Write("\n\nvoid " + name + "::Dump(CDumpContext& dc) const\n{\n\tCRecordset::Dump(dc);\n}");
    out.Write("\n#endif //_DEBUG");
}

void WriteImplementationText(const GenerationRequest& request, const ProcedureColumnTable& table,
                             const std::string& listedProcedureName, TextSink& out)
{
    WriteImplementationHead(request, out);
    WriteConstructorBody(request, table, out);
    WriteGetDefaultConnect(request, out);
    WriteGetDefaultSQL(request, listedProcedureName, out);
    WriteDoFieldExchange(request, table, out);
    if (request.FieldCount == 0)
        WriteMoveOverride(request, out);
    WriteExecDirect(request, out);
    WriteDiagnostics(request, out);
}

WriteResult WriteImplementationFile(const GenerationRequest& request, WriterContext& context)
{
    return WriteGeneratedFile(request, request.FileName, context.user, [&](TextSink& out) {
        WriteImplementationText(request, context.table, context.listedProcedureName, out);
    });
}
