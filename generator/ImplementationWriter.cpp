#include "ImplementationWriter.h"

#include "ClassWriters.h"
#include "FieldExchangeWriter.h"
#include "GeneratorNames.h"
#include "OutputFile.h"
#include "ProcedureCall.h"
#include "ProcedureColumnTable.h"
#include "UserInteraction.h"

#include <iterator>
#include <stdexcept>

using namespace std::string_view_literals;

namespace {

// Initial values by member type and column kind, in the order of the
// member types from Bool.
struct Initialiser {
    MemberType type;
    std::string_view column;      // "Result_Col"
    std::string_view returnValue; // "Return_Value"
    std::string_view parameter;   // "Param_Input", "Param_Input_Output", "Param_Output"
};

constexpr Initialiser kInitialisers[] = {
    {MemberType::Bool, " = FALSE;", " = FALSE;", "Param = FALSE;"},
    {MemberType::String, " = _T(\"\");", " = _T(\"\");", "Param = _T(\"\");"},
    {MemberType::Double, " = 0.0;", " = 0.0;", "Param = 0.0;"},
    {MemberType::Long, " = 0;", " = -1;", "Param = 0;"},
    {MemberType::Int, " = 0;", " = -1;", "Param = 0;"},
    {MemberType::Byte, " = 0;", " = 0;", "Param = 0;"},
    {MemberType::Float, " = 0.0f;", " = 0.0f;", "Param = 0.0f;"},
};

constexpr bool EndingsFollowTheMemberTypes()
{
    for (size_t i = 0; i < std::size(kInitialisers); ++i)
        if (static_cast<size_t>(kInitialisers[i].type) != static_cast<size_t>(MemberType::Bool) + i)
            return false;
    return true;
}
static_assert(EndingsFollowTheMemberTypes(), "InitialiserOf finds an entry by its place");

const Initialiser* InitialiserOf(MemberType type)
{
    const size_t entry = static_cast<size_t>(type) - static_cast<size_t>(MemberType::Bool);
    return entry < std::size(kInitialisers) ? &kInitialisers[entry] : nullptr;
}

// Empty when the row gets no initialiser.
std::string_view EndingFor(RowFacts row)
{
    const Initialiser* entry = InitialiserOf(row.type);
    if (entry == nullptr)
        return std::string_view();
    if (row.kind == ColumnKind::ResultColumn)
        return entry->column;
    if (row.kind == ColumnKind::ReturnValue)
        return entry->returnValue;
    return IsParameter(row.kind) ? entry->parameter : std::string_view();
}

} // namespace

const char* InitialiserEnding(const std::string& cppType, const std::string& columnType)
{
    const std::string_view ending = EndingFor({KindOfRow(columnType), MemberTypeOf(cppType)});
    return ending.empty() ? nullptr : ending.data();
}

std::string DefaultSqlCallText(const std::string& listedProcedureName, int32_t paramCount,
                               int32_t returnValueCount)
{
    GenerationRequest counts;
    counts.ParamCount = paramCount;
    counts.ReturnValueCount = returnValueCount;
    const std::string problem = CountsProblem(counts);
    if (!problem.empty())
        throw std::length_error(problem);
    std::string call = ProcedureCallText(listedProcedureName, MarkerCount(counts));
    if (returnValueCount != 0)
        call = "{? = " + call.substr(1);
    return call;
}

void WriteImplementationHead(const GenerationRequest& request, TextSink& out)
{
    const std::string& name = request.ClassName;
    out.Write("// ", request.FileName, " : implementation file\n//");
    out.Write("\n\n");
    out.Write("#include \"StdAfx.h\"\n#include \"", HeaderFileName(request.FileName), "\"\n\n");
    out.Write("#ifdef _DEBUG\n#define new DEBUG_NEW\n#undef THIS_FILE\n"
              "static char THIS_FILE[] = __FILE__;\n#endif\n\n");
    out.Write(kRule, "\n// ", name, "\n\n");
    out.Write("IMPLEMENT_DYNAMIC(", name, ", CRecordset)\n\n", name, "::", name,
              "(CDatabase* pdb)\n\t : CRecordset(pdb)\n{");
}

void AddInitialiserLine(RowFacts facts, const std::string& stem, InitialiserSections& sections)
{
    const std::string_view ending = EndingFor(facts);
    if (ending.empty())
        return;
    StringSink& section =
        facts.kind == ColumnKind::ResultColumn ? sections.fields : sections.params;
    section.Write("\n\tm_", stem, ending);
}

void WriteConstructorBody(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out)
{
    InitialiserSections initialisers;
    const std::vector<std::string> stems = UniqueMemberStems(table, request.RowCount);
    for (size_t row = 0; row < stems.size(); ++row)
        AddInitialiserLine(FactsOfRow(table, static_cast<int>(row)), stems[row], initialisers);
    WriteConstructorBody(request, initialisers, out);
}

void WriteConstructorBody(const GenerationRequest& request, const InitialiserSections& initialisers,
                          TextSink& out)
{
    if (request.FieldCount != 0) {
        out.Write("\n\t// Field Init");
        out.WriteStored(initialisers.fields.Stored());
        out.Write("\n\tm_nFields = ", Decimal{request.FieldCount}, ";");
    }
    if (request.ParamCount != 0 || !initialisers.params.empty()) {
        out.Write(request.FieldCount != 0 ? "\n\n\t// Param Init" : "\n\t// Param Init");
        out.WriteStored(initialisers.params.Stored());
        out.Write("\n\tm_nParams = ", Decimal{request.ParamCount}, ";");
        out.Write("\n\n\tm_nDefaultType = snapshot;");
    }
    out.Write("\n}");
}

void WriteGetDefaultConnect(const GenerationRequest& request, TextSink& out)
{
    out.Write("\n\nCString ", request.ClassName,
              "::GetDefaultConnect()\n{\n\treturn ODBC_DSN_INFO;\n}");
}

void WriteGetDefaultSQL(const GenerationRequest& request, const std::string& listedProcedureName,
                        TextSink& out)
{
    out.Write("\n\nCString ", request.ClassName, "::GetDefaultSQL()\n{\n\treturn _T(\"");
    const std::string call =
        DefaultSqlCallText(listedProcedureName, request.ParamCount, request.ReturnValueCount);
    out.Write(Escaped{call}, "\");\n}");
}

void WriteMoveOverride(const GenerationRequest& request, TextSink& out)
{
    out.Write("\n\nvoid ", request.ClassName, "::Move(long lRows, WORD wFetchType)\n{");
    out.Write("\n\tm_bBOF = m_bEOF = TRUE; // By pass CRecordset\n}");
}

void WriteExecDirect(const GenerationRequest& request, TextSink& out)
{
    out.Write("\n\nBOOL ", request.ClassName, "::ExecDirect()\n{");
    out.Write("\n\treturn Open(CRecordset::forwardOnly, NULL, CRecordset::executeDirect);\n}");
}

void WriteDiagnostics(const GenerationRequest& request, TextSink& out)
{
    const std::string& name = request.ClassName;
    out.Write("\n\n", kRule, "\n// ", name, " diagnostics");
    out.Write("\n\n#ifdef _DEBUG");
    out.Write("\nvoid ", name, "::AssertValid() const\n{\n\tCRecordset::AssertValid();\n}");
    out.Write("\n\nvoid ", name, "::Dump(CDumpContext& dc) const\n{\n\tCRecordset::Dump(dc);\n}");
    out.Write("\n#endif //_DEBUG");
}

void WriteImplementationText(const GenerationRequest& request, const ProcedureColumnTable& table,
                             const std::string& listedProcedureName, TextSink& out)
{
    // One pass over the rows collects the lines of the constructor and of
    // the field exchange: a long procedure's rows are read from memory once.
    InitialiserSections initialisers;
    BindingSections bindings;
    const std::vector<std::string> stems = UniqueMemberStems(table, request.RowCount);
    for (size_t i = 0; i < stems.size(); ++i) {
        const int row = static_cast<int>(i);
        const RowFacts facts = FactsOfRow(table, row);
        AddInitialiserLine(facts, stems[i], initialisers);
        AddBindingLine(table, row, facts, stems[i], bindings);
    }

    WriteImplementationHead(request, out);
    WriteConstructorBody(request, initialisers, out);
    WriteGetDefaultConnect(request, out);
    WriteGetDefaultSQL(request, listedProcedureName, out);
    WriteDoFieldExchange(request, bindings, out);
    if (request.FieldCount == 0)
        WriteMoveOverride(request, out);
    WriteExecDirect(request, out);
    WriteDiagnostics(request, out);
}

WriteResult WriteImplementationFile(const GenerationRequest& request, WriterContext& context)
{
    // Refused before anything is created, as a failed open would be.
    const std::string problem = CountsProblem(request);
    if (!problem.empty()) {
        context.user.ShowMessage(problem, MessageIcon::None);
        return WriteResult();
    }
    return WriteGeneratedFile(request, request.FileName, context.user, [&](TextSink& out) {
        WriteImplementationText(request, context.table, context.listedProcedureName, out);
    });
}
