#include "ResultSetDiscovery.h"

#include "CStoredProcedureColumns.h"
#include "CancelSignal.h"
#include "ProcedureCall.h"
#include "ProcedureColumnCatalog.h"
#include "ShowFailures.h"
#include "TrialTransaction.h"
#include "TrialValueConversion.h"

#include <exception>
#include <vector>

namespace {

// Keeps the parameter rows (the catalog lists them first) and drops the rest.
void RemoveResultRows(ProcedureColumnTable& table)
{
    int params = table.ParamCount();
    for (int n = table.RowCount() - params; n > 0; --n)
        table.DeleteRow(params);
}

bool Cancelled(const CDatabase& db)
{
    return db.GetCancelSignal() && db.GetCancelSignal()->Cancelled();
}

// Binds the parameter markers from the descriptors, numbered from
// firstMarker on: with the given value where one names the parameter,
// else with the placeholder.
void BindMarkers(CStoredProcedureColumns& rs, ProcedureColumnTable& table,
                 const TrialValues& values, int firstMarker)
{
    auto& bindings = table.ParamBindings();
    for (int p = 1; p <= table.ParamCount(); ++p) {
        if (static_cast<size_t>(p - 1) >= bindings.size())
            continue;
        CParamBindInfo& info = *bindings[static_cast<size_t>(p - 1)];
        const auto given = values.find(info.Name);
        if (given == values.end()) {
            rs.BindProcedureParameter(firstMarker + p - 1, info);
            continue;
        }
        BoundTrialValue value;
        std::string expected;
        ConvertTrialValue(info.DataType, given->second, value, expected);
        rs.BindProcedureParameter(firstMarker + p - 1, info, &value);
    }
}

std::vector<ResultColumnInfo> DescribeColumns(CStoredProcedureColumns& rs, int count)
{
    std::vector<ResultColumnInfo> columns(static_cast<size_t>(count > 0 ? count : 0));
    for (int j = 1; j <= count; ++j)
        rs.DescribeResultColumn(j, columns[static_cast<size_t>(j - 1)]);
    return columns;
}

void AddResultRow(ProcedureColumnTable& table, const ResultColumnInfo& column, int rowIndex,
                  const ISettingsStore& settings)
{
    table.AddRowFromText(ColumnRowText(column.Name, kKindResultCol, column.SqlType,
                                       static_cast<int32_t>(column.Precision), column.Nullable != 0,
                                       settings),
                         rowIndex);
}

// The columns of the prepared call, or none when the data source cannot
// describe it (a driver that sends the call only when it runs, a procedure
// the server cannot describe, one that builds a temporary table).
std::vector<ResultColumnInfo> DescribePrepared(CDatabase& db, ProcedureColumnTable& table,
                                               const TrialOptions& options)
{
    const long long markers = table.ParamCount() - table.ReturnValueCount();
    const bool returnMarker = options.sqlServerKind && table.ReturnValueCount() > 0;
    const std::string text = options.sqlServerKind
                                 ? ProcedureExecText(table.Procedure(), markers, returnMarker)
                                 : ProcedureCallText(table.Procedure(), markers);
    try {
        CStoredProcedureColumns rs(&db);
        // Prepared first: a text the data source refuses binds nothing.
        rs.PrepareStatement(text);
        if (returnMarker)
            rs.BindReturnValueMarker(1);
        BindMarkers(rs, table, options.values, returnMarker ? 2 : 1);
        return DescribeColumns(rs, rs.GetResultColumnCount(true));
    } catch (const CDBException&) {
        if (Cancelled(db))
            throw;
        return {};
    }
}

// Replaces the result-column rows by the described columns; false, the
// table unchanged, when there are none.
bool TakeDescription(CDatabase& db, ProcedureColumnTable& table, const ISettingsStore& settings,
                     const TrialOptions& options)
{
    const std::vector<ResultColumnInfo> columns = DescribePrepared(db, table, options);
    if (columns.empty())
        return false;
    RemoveResultRows(table);
    table.SetFieldCount(static_cast<int32_t>(columns.size()));
    for (const ResultColumnInfo& column : columns)
        AddResultRow(table, column, table.RowCount(), settings);
    return true;
}

// Whether the result in hand holds exactly the output and input/output
// parameters, by name and in order: MariaDB's driver returns their values
// so, after the rows; that is no result set of the procedure's own.
bool CarriesOutputParameters(const std::vector<ResultColumnInfo>& columns,
                             const ProcedureColumnTable& table)
{
    std::vector<std::string> outputs;
    for (const auto& b : table.ParamBindings())
        if (b->ColumnType == kParamOutput || b->ColumnType == kParamInputOutput)
            outputs.push_back(b->Name);
    if (outputs.empty() || outputs.size() != columns.size())
        return false;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].Name != outputs[i])
            return false;
    return true;
}

// The results after the first that have columns. A failure while they are
// read (the procedure failing further on) ends the count; the columns of
// the first result stand.
int CountFurtherResultSets(CDatabase& db, CStoredProcedureColumns& rs,
                           const ProcedureColumnTable& table)
{
    int sets = 0;
    try {
        while (rs.MoreResults()) {
            const int count = rs.GetResultColumnCount();
            if (count > 0 && !CarriesOutputParameters(DescribeColumns(rs, count), table))
                ++sets;
        }
    } catch (const CDBException&) {
        if (Cancelled(db))
            throw;
    }
    return sets;
}

void RunAndDescribe(CDatabase& db, CStoredProcedureColumns& rs, ProcedureColumnTable& table,
                    int rowIndex, const ISettingsStore& settings, const TrialValues& values,
                    TrialFindings& found)
{
    BindMarkers(rs, table, values, 1);
    rs.ExecuteStatement(
        ProcedureCallText(table.Procedure(), table.ParamCount() - table.ReturnValueCount()));
    table.SetFieldCount(rs.GetResultColumnCount());
    for (int j = 1; j <= table.FieldCount(); ++j) {
        ResultColumnInfo column;
        rs.DescribeResultColumn(j, column);
        AddResultRow(table, column, rowIndex++, settings);
    }
    found.resultSets = (table.FieldCount() > 0 ? 1 : 0) + CountFurtherResultSets(db, rs, table);
}

void SetStatusWithFindings(ProcedureColumnTable& table, const TrialFindings& found)
{
    table.SetFilledStatusText();
    const std::string note = found.described ? kDescribedWithoutRunningText : ResultSetsText(found);
    if (!note.empty())
        table.SetStatusText(table.StatusText() + ". " + note);
}

} // namespace

std::string ManyResultSetsText(int resultSets)
{
    return "The procedure returned " + std::to_string(resultSets) +
           " result sets; the class reads the first.";
}

std::string ResultSetsText(const TrialFindings& findings)
{
    if (findings.resultSets == 0)
        return kNoResultSetText;
    if (findings.resultSets > 1)
        return ManyResultSetsText(findings.resultSets);
    return {};
}

std::string CannotUndoQuestion(const std::string& procedureName)
{
    return "The data source cannot undo a trial execution of <" + procedureName +
           ">. Run it anyway?";
}

bool ExecuteProcedure(CDatabase& db, ProcedureColumnTable& table, const ISettingsStore& settings,
                      const YesNoQuestion& runAnyway, const TrialOptions& options,
                      TrialFindings* findings)
{
    const std::string refused = CheckTrialValues(table, options.values);
    if (!refused.empty())
        throw CDBException(refused);
    TrialFindings found;
    if (options.describeFirst && TakeDescription(db, table, settings, options)) {
        found.described = true;
        SetStatusWithFindings(table, found);
        if (findings)
            *findings = found;
        return true;
    }

    TrialTransaction transaction(db);
    bool undoable = true;
    std::exception_ptr failure;
    if (options.run == TrialRun::RollBack)
        failure = DatabaseFailureOf([&] { undoable = transaction.Begin(); });
    if (!undoable && !runAnyway(CannotUndoQuestion(table.ProcedureName())))
        return false;
    int rowCount = table.RowCount();
    RemoveResultRows(table);
    // The statement is gone before the transaction ends.
    if (!failure)
        failure = DatabaseFailureOf([&] {
            CStoredProcedureColumns rs(&db);
            RunAndDescribe(db, rs, table, rowCount, settings, options.values, found);
        });
    const std::string endProblem = transaction.End();
    if (failure || !endProblem.empty())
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
    SetStatusWithFindings(table, found);
    if (findings)
        *findings = found;
    return true;
}
