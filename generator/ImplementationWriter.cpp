/*
 * Builds the text of the generated class's implementation file. ImplementationText passes one
 * TextSink and one ClassRows through the section writers, whose calls must keep their order
 * because the head leaves the constructor open for the next section to close. The tests on
 * FieldCount and ParamCount mirror those in HeaderText, so that what is initialised or defined
 * here is also declared there. Counts that cannot be written end the work with an exception, and
 * no text is returned.
 */
#include "ImplementationWriter.h"

#include "FieldExchangeWriter.h"
#include "GeneratorNames.h"
#include "ProcedureCall.h"
#include "ProcedureColumnTable.h"

#include <stdexcept>

namespace {

// Initial values by member type and column kind.
struct Initialiser {
    MemberType type;
    const char* column;      // "Result_Col"
    const char* returnValue; // "Return_Value"
    const char* parameter;   // "Param_Input", "Param_Input_Output", "Param_Output"
};

// Each ending directly follows "m_" and the stem, so the parameter column brings the "Param"
// suffix itself: a long with the stem "Id" gives "m_IdParam = 0;" as an input and "m_Id = -1;" as
// a return value. Types without an entry, such as CTime or CByteArray, get no initialiser line.
constexpr Initialiser kInitialisers[] = {
    {MemberType::Bool, " = FALSE;", " = FALSE;", "Param = FALSE;"},
    {MemberType::String, " = _T(\"\");", " = _T(\"\");", "Param = _T(\"\");"},
    {MemberType::Double, " = 0.0;", " = 0.0;", "Param = 0.0;"},
    {MemberType::Long, " = 0;", " = -1;", "Param = 0;"},
    {MemberType::Int, " = 0;", " = -1;", "Param = 0;"},
    {MemberType::Byte, " = 0;", " = 0;", "Param = 0;"},
    {MemberType::Float, " = 0.0f;", " = 0.0f;", "Param = 0.0f;"},
};

// Null when the row gets no initialiser.
const char* EndingFor(RowFacts row)
{
    for (const Initialiser& entry : kInitialisers) {
        if (entry.type != row.type)
            continue;
        if (row.kind == ColumnKind::ResultColumn)
            return entry.column;
        if (row.kind == ColumnKind::ReturnValue)
            return entry.returnValue;
        // A row of no column kind ends here with null even though its type is known.
        return IsParameter(row.kind) ? entry.parameter : nullptr;
    }
    return nullptr;
}

// The initialiser lines of the group's members, as stored.
std::string InitialiserLines(const ClassRows& rows, MemberGroup group)
{
    TextSink lines;
    for (int row = 0; row < rows.Count(); ++row) {
        const RowFacts facts = rows.Facts(row);
        const char* ending = EndingFor(facts);
        if (ending != nullptr && IsInGroup(facts.kind, group))
            lines.Write("\n\tm_", rows.Stem(row), ending);
    }
    return lines.Text();
}

} // namespace

const char* InitialiserEnding(const std::string& cppType, const std::string& columnType)
{
    // The pointer is to a string literal: it stays valid and must not be freed.
    return EndingFor({KindOfRow(columnType), MemberTypeOf(cppType)});
}

std::string DefaultSqlCallText(const ListedProcedure& listedProcedure, int32_t paramCount,
                               int32_t returnValueCount)
{
    Counts counts;
    counts.ParamCount = paramCount;
    counts.ReturnValueCount = returnValueCount;
    const std::string problem = CountsProblem(counts);
    if (!problem.empty())
        throw std::length_error(problem);
    std::string call = ProcedureCallText(listedProcedure, MarkerCount(counts));
    // The call text has to begin with "{", which is cut off and put back in front of the result
    // marker: "{CALL Orders_Get (?)}" becomes "{? = CALL Orders_Get (?)}". A count above one would
    // still add a single marker.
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
    // The constructor's brace stays open here; WriteConstructorBody writes the closing one.
    out.Write("IMPLEMENT_DYNAMIC(", name, ", CRecordset)\n\n", name, "::", name,
              "(CDatabase* pdb)\n\t : CRecordset(pdb)\n{");
}

void WriteConstructorBody(const GenerationRequest& request, const ClassRows& rows, TextSink& out)
{
    if (request.counts.FieldCount != 0) {
        out.Write("\n\t// Field Init");
        out.WriteStored(InitialiserLines(rows, MemberGroup::Fields));
        // The number comes from the request's counts, not from the lines written above, since a
        // field whose type has no initialiser still counts.
        out.Write("\n\tm_nFields = ", Decimal{request.counts.FieldCount}, ";");
    }
    // A parameter the counts do not know of still gets its initialiser.
    const std::string params = InitialiserLines(rows, MemberGroup::Params);
    if (request.counts.ParamCount != 0 || !params.empty()) {
        // The extra line break separates this block from the field block, so it is left out when
        // no field block was written.
        out.Write(request.counts.FieldCount != 0 ? "\n\n\t// Param Init" : "\n\t// Param Init");
        out.WriteStored(params);
        out.Write("\n\tm_nParams = ", Decimal{request.counts.ParamCount}, ";");
        out.Write("\n\n\tm_nDefaultType = snapshot;");
    }
    out.Write("\n}");
}

void WriteGetDefaultConnect(const GenerationRequest& request, TextSink& out)
{
    // ODBC_DSN_INFO goes out as a bare name, so the project that compiles the class has to define
    // it.
    out.Write("\n\nCString ", request.ClassName,
              "::GetDefaultConnect()\n{\n\treturn ODBC_DSN_INFO;\n}");
}

void WriteGetDefaultSQL(const GenerationRequest& request, const ListedProcedure& listedProcedure,
                        TextSink& out)
{
    out.Write("\n\nCString ", request.ClassName, "::GetDefaultSQL()\n{\n\treturn _T(\"");
    // This can throw after the function's opening lines are already in out. In ImplementationText
    // the sink is then discarded; another caller would be left with half a function in its own.
    const std::string call = DefaultSqlCallText(listedProcedure, request.counts.ParamCount,
                                                request.counts.ReturnValueCount);
    // The call lands inside a string literal, where a quote or backslash taken from a name would
    // otherwise end or change it.
    out.Write(Escaped{call}, "\");\n}");
}

void WriteMoveOverride(const GenerationRequest& request, TextSink& out)
{
    out.Write("\n\nvoid ", request.ClassName, "::Move(long lRows, WORD wFetchType)\n{");
    // The generated Move fetches nothing. With both flags TRUE the recordset reads as empty, which
    // suits a procedure without result columns.
    out.Write("\n\tm_bBOF = m_bEOF = TRUE; // By pass CRecordset\n}");
}

void WriteExecDirect(const GenerationRequest& request, TextSink& out)
{
    out.Write("\n\nBOOL ", request.ClassName, "::ExecDirect()\n{");
    // With NULL as the SQL text, CRecordset::Open asks GetDefaultSQL for it, so the call written
    // above is what runs.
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

std::string ImplementationText(const GenerationRequest& request, const ProcedureColumnTable& table,
                               const ListedProcedure& listedProcedure)
{
    TextSink out;
    // The stems are worked out once for all sections, so the constructor and DoFieldExchange use
    // the same member names. ClassRows keeps only a reference to the table, which must outlive it.
    const ClassRows rows(table, request.RowCount);
    WriteImplementationHead(request, out);
    WriteConstructorBody(request, rows, out);
    WriteGetDefaultConnect(request, out);
    WriteGetDefaultSQL(request, listedProcedure, out);
    WriteDoFieldExchange(request, rows, out);
    if (request.counts.FieldCount == 0)
        WriteMoveOverride(request, out);
    WriteExecDirect(request, out);
    WriteDiagnostics(request, out);
    return out.Text();
}
