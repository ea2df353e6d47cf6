#include "ResultSetDiscovery.h"

#include "CStoredProcedureColumns.h"
#include "ProcedureCall.h"
#include "ProcedureColumnCatalog.h"
#include "ShowFailures.h"
#include "TrialTransaction.h"

#include <exception>

namespace {

// Keeps the parameter rows (the catalog lists them first) and drops the rest.
void RemoveResultRows(ProcedureColumnTable& table)
{
    int params = table.ParamCount();
    for (int n = table.RowCount() - params; n > 0; --n)
        table.DeleteRow(params);
}

void RunAndDescribe(CStoredProcedureColumns& rs, ProcedureColumnTable& table, int rowIndex,
                    const ISettingsStore& settings)
{
    auto& bindings = table.ParamBindings();
    for (int p = 1; p <= table.ParamCount(); ++p)
        if (static_cast<size_t>(p - 1) < bindings.size())
            rs.BindProcedureParameter(p, *bindings[static_cast<size_t>(p - 1)]);
    rs.ExecuteStatement(
        ProcedureCallText(table.Procedure(), table.ParamCount() - table.ReturnValueCount()));
    table.SetFieldCount(rs.GetResultColumnCount());
    for (int j = 1; j <= table.FieldCount(); ++j) {
        ResultColumnInfo column;
        rs.DescribeResultColumn(j, column);
        table.AddRowFromText(ColumnRowText(column.Name, kKindResultCol, column.SqlType,
                                           static_cast<int32_t>(column.Precision),
                                           column.Nullable != 0, settings),
                             rowIndex++);
    }
}

} // namespace

std::string CannotUndoQuestion(const std::string& procedureName)
{
    return "The data source cannot undo a trial execution of <" + procedureName +
           ">. Run it anyway?";
}

bool ExecuteProcedure(CDatabase& db, ProcedureColumnTable& table, const ISettingsStore& settings,
                      const YesNoQuestion& runAnyway, TrialRun run)
{
    TrialTransaction transaction(db);
    bool undoable = true;
    std::exception_ptr failure;
    if (run == TrialRun::RollBack)
        failure = DatabaseFailureOf([&] { undoable = transaction.Begin(); });
    if (!undoable && !runAnyway(CannotUndoQuestion(table.ProcedureName())))
        return false;
    int rowCount = table.RowCount();
    RemoveResultRows(table);
    // The statement is gone before the transaction ends.
    if (!failure)
        failure = DatabaseFailureOf([&] {
            CStoredProcedureColumns rs(&db);
            RunAndDescribe(rs, table, rowCount, settings);
        });
    const std::string endProblem = transaction.End();
    table.SetFilledStatusText();
    if (failure && !endProblem.empty()) {
        // Both failed: the run's own failure comes first, and the rollback's
        // after it, which says that the connection was closed.
        try {
            std::rethrow_exception(failure);
        } catch (CDBException& e) {
            e.m_strError += "\n\n" + endProblem;
            throw;
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    if (!endProblem.empty())
        throw CDBException(endProblem);
    return true;
}
