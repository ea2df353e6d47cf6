#include "HeaderWriter.h"

#include "ClassWriters.h"
#include "GeneratorNames.h"
#include "Guid.h"
#include "OutputFile.h"
#include "ProcedureColumnTable.h"

using namespace std::string_view_literals;

namespace {

// The member declarations, as stored: result columns, and parameters and
// return values; collected in one pass over the rows.
struct Declarations {
    StringSink fields;
    StringSink params;
};

void CollectDeclarations(const GenerationRequest& request, const ProcedureColumnTable& table,
                         Declarations& declarations)
{
    const std::vector<std::string> stems = UniqueMemberStems(table, request.RowCount);
    for (size_t i = 0; i < stems.size(); ++i) {
        const int row = static_cast<int>(i);
        const ColumnKind kind = KindOfRow(table.GetCellText(row, kColumnType));
        if (kind == ColumnKind::Other)
            continue;
        StringSink& list =
            kind == ColumnKind::ResultColumn ? declarations.fields : declarations.params;
        list.Write("\n\t", table.GetCellText(row, kCppDataType), " m_", stems[i],
                   IsParameter(kind) ? "Param;"sv : ";"sv);
    }
}

} // namespace

std::string GuidSuffixFor(const std::string& guidText)
{
    if (guidText.empty())
        return MakeGuidSuffix();
    Guid guid;
    ParseGuid(guidText, guid);
    return MakeGuidSuffix(guid);
}

void WriteHeaderText(const GenerationRequest& request, const ProcedureColumnTable& table,
                     const std::string& guidSuffix, TextSink& out)
{
    const std::string header = HeaderFileName(request.FileName);
    const std::string guard = GuardName(header, guidSuffix);
    const std::string& name = request.ClassName;
    Declarations declarations;
    CollectDeclarations(request, table, declarations);

    if (!guidSuffix.empty())
        out.Write("#if !defined(QRVN_", guard, ")\n#define QRVN_", guard);
    else
        out.Write("#ifndef\t_", guard, "_\n#define\t_", guard, "_");
    out.Write("\n\n#if _MSC_VER >= 1000\n#pragma once\n#endif // _MSC_VER >= 1000");
    out.Write("\n\n// ", header, " : interface file\n//");
    out.Write("\n\n", kRule, "\n// ", name, "\n");
    out.Write("\nclass ", name, " : public CRecordset");
    out.Write("\n{");
    out.Write("\npublic:");
    out.Write("\n\t", name, "(CDatabase* pDatabase = NULL);");
    out.Write("\n\tDECLARE_DYNAMIC(", name, ")");
    if (request.FieldCount != 0) {
        out.Write("\n\n// Field data");
        out.WriteStored(declarations.fields.Stored());
    }
    if (request.ParamCount != 0 || !declarations.params.empty()) {
        out.Write("\n\n// Param data");
        out.WriteStored(declarations.params.Stored());
    }
    out.Write("\n\n\tBOOL ExecDirect(); // For one time execution");
    out.Write("\n\n// Overrides");
    out.Write("\n\tvirtual CString GetDefaultConnect(); // Default connection string");
    out.Write("\n\tvirtual CString GetDefaultSQL(); // Default SQL for Recordset");
    out.Write("\n\tvirtual void DoFieldExchange(CFieldExchange* pFX); // RFX support");
    if (request.FieldCount == 0)
        out.Write("\n\tvirtual void Move(long lRows, WORD wFetchType = SQL_FETCH_RELATIVE);");
    out.Write("\n\n// Implementation");
    out.Write("\n#ifdef _DEBUG");
    out.Write("\n\tvirtual void AssertValid() const;");
    out.Write("\n\tvirtual void Dump(CDumpContext& dc) const;");
    out.Write("\n#endif");
    out.Write("\n};");
    if (!guidSuffix.empty())
        out.Write("\n\n#endif // !defined(QRVN_", guard, ")");
    else
        out.Write("\n\n#endif // _", guard, "_");
}

WriteResult WriteHeaderFile(const GenerationRequest& request, WriterContext& context)
{
    return WriteGeneratedFile(
        request, HeaderFileName(request.FileName), context.user, [&](TextSink& out) {
            WriteHeaderText(request, context.table, GuidSuffixFor(context.guid), out);
        });
}
