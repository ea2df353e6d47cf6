#include "ResultSetDiscovery.h"

#include "CStoredProcedureColumns.h"
#include "ProcedureCall.h"
#include "ShowFailures.h"
#include "SqlTypeMapping.h"
#include "TextUtil.h"
#include "TrialTransaction.h"


namespace {

// Keeps the parameter rows (the catalog lists them first) and drops the rest.
void RemoveResultRows(ProcedureColumnTable& table)
{
    int params = table.ParamCount();
    for (int n = table.RowCount() - params; n > 0; --n)
        table.DeleteRow(params);
}

std::string ResultRowText(const ResultColumnInfo& column, const ISettingsStore& settings)
{
    std::string row = column.Name + "\t" + kKindResultCol + "\t";
    row += GetDataTypeText(settings, column.SqlType, true) + "\t";
    row += GetDataTypeText(settings, column.SqlType, false) + "\t";
    row += text::Decimal(static_cast<int32_t>(column.Precision)) + "\t";
    row += column.Nullable != 0 ? "Yes\t" : "No\t";
    return row;
}

void RunAndDescribe(CStoredProcedureColumns& rs, ProcedureColumnTable& table, int rowIndex,
                    const ISettingsStore& settings)
{
    auto& bindings = table.ParamBindings();
    for (int p = 1; p <= table.ParamCount(); ++p)
        if (static_cast<size_t>(p - 1) < bindings.size())
            rs.BindProcedureParameter(p, *bindings[static_cast<size_t>(p - 1)]);
    rs.ExecuteStatement(
        ProcedureCallText(table.ProcedureName(), table.ParamCount() - table.ReturnValueCount()));
    table.SetFieldCount(rs.GetResultColumnCount());
    for (int j = 1; j <= table.FieldCount(); ++j) {
        ResultColumnInfo column;
        rs.DescribeResultColumn(j, column);
        table.AddRowFromText(ResultRowText(column, settings), rowIndex++);
    }
}

} // namespace

std::string CannotUndoQuestion(const std::string& procedureName)
{
    return "The data source cannot undo a trial execution of <" + procedureName +
           ">. Run it anyway?";
}

bool ExecuteProcedure(CDatabase& db, ProcedureColumnTable& table, const ISettingsStore& settings,
                      IUserInteraction& user, TrialRun run)
{
    TrialTransaction transaction(db);
    bool undoable = true;
    const bool begun = run == TrialRun::Commit || RunShowingFailures(user, [&] {
                           undoable = transaction.Begin();
                           return true;
                       });
    if (!undoable && !user.AskYesNo(CannotUndoQuestion(table.ProcedureName())))
        return false;
    int rowCount = table.RowCount();
    RemoveResultRows(table);
    // The statement is gone before the transaction ends.
    bool result = begun && RunShowingFailures(user, [&] {
                      CStoredProcedureColumns rs(&db);
                      RunAndDescribe(rs, table, rowCount, settings);
                      return true;
                  });
    // After a failed run only its own message is shown: a rollback that
    // fails then (the connection is lost, say) has the same cause.
    const std::string endProblem = transaction.End();
    if (!endProblem.empty()) {
        if (result)
            user.ShowMessage(endProblem, MessageIcon::Exclamation);
        result = false;
    }
    table.SetFilledStatusText();
    return result;
}
