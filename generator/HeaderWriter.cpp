/*
 * Builds the text of the generated class's header as one string, from the guard down to its
 * closing #endif. The GUID suffix alone decides which of two guard forms opens and closes the
 * file. Member names come from ClassRows, as in the implementation file, so both files agree on
 * them as long as they get the same table and row count.
 */
#include "HeaderWriter.h"

#include "GeneratorNames.h"
#include "Guid.h"
#include "ProcedureColumnTable.h"
#include "TextSink.h"

using namespace std::string_view_literals;

namespace {

// The declarations of the group's members, as stored.
std::string DeclarationLines(const ClassRows& rows, MemberGroup group)
{
    TextSink lines;
    for (int row = 0; row < rows.Count(); ++row) {
        const ColumnKind kind = rows.Facts(row).kind;
        // An input row of type long with the stem "Id" gives "long m_IdParam;". A return value is
        // in the Params group too, but its name gets no "Param".
        if (IsInGroup(kind, group))
            lines.Write("\n\t", rows.table.GetCellText(row, kCppDataType), " m_", rows.Stem(row),
                        IsParameter(kind) ? "Param;"sv : ";"sv);
    }
    return lines.Text();
}

} // namespace

std::string GuidSuffixFor(const std::string& guidText)
{
    if (guidText.empty())
        return MakeGuidSuffix();
    Guid guid;
    // The result can be ignored: on failure guid keeps its zeros, and the suffix comes out empty.
    ParseGuid(guidText, guid);
    return MakeGuidSuffix(guid);
}

std::string HeaderText(const GenerationRequest& request, const ProcedureColumnTable& table,
                       const std::string& guidSuffix)
{
    TextSink out;
    const std::string header = HeaderFileName(request.FileName);
    const std::string guard = GuardName(header, guidSuffix);
    const std::string& name = request.ClassName;
    const ClassRows rows(table, request.RowCount);

    // GuardLines in HeaderGuid.cpp rebuilds these two lines and compares them byte for byte. If
    // only one side changes, the GUID of an existing header is no longer recognised and
    // regenerating gives a new guard.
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
    if (request.counts.FieldCount != 0) {
        out.Write("\n\n// Field data");
        // The lines come from a TextSink of their own and already have their stored line ends, so
        // they are not put through Write again.
        out.WriteStored(DeclarationLines(rows, MemberGroup::Fields));
    }
    // A parameter the counts do not know of is still declared.
    const std::string params = DeclarationLines(rows, MemberGroup::Params);
    if (request.counts.ParamCount != 0 || !params.empty()) {
        out.Write("\n\n// Param data");
        out.WriteStored(params);
    }
    out.Write("\n\n\tBOOL ExecDirect(); // For one time execution");
    out.Write("\n\n// Overrides");
    out.Write("\n\tvirtual CString GetDefaultConnect(); // Default connection string");
    out.Write("\n\tvirtual CString GetDefaultSQL(); // Default SQL for Recordset");
    out.Write("\n\tvirtual void DoFieldExchange(CFieldExchange* pFX); // RFX support");
    // ImplementationText defines Move under the same condition; if the two differed, the generated
    // class would not build.
    if (request.counts.FieldCount == 0)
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
    return out.Text();
}
