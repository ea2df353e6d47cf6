#pragma once
// The description of one stored procedure: one row per parameter, return
// value and result column, each as six display texts plus a hidden scale,
// with the procedure's name, six counters and the binding descriptors a
// trial execution needs. The catalog fill and the trial execution write it,
// the views show it, the generator reads it.

#include "Counts.h"
#include "ListedProcedure.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Cell numbers of a row, from 0 in this order; kCellCount, last, is how
// many there are, so it follows the list.
enum ProcedureColumn : int {
    kColumnName,
    kColumnType,
    kSqlDataType,
    kCppDataType,
    kLength,
    kIsNullable,
    kCellCount,
};

// Header texts of the six cells, in cell order.
extern const std::array<const char*, kCellCount> kProcedureColumnHeaders;

// ODBC COLUMN_TYPE codes.
enum : int32_t {
    kParamTypeUnknown = 0,
    kParamInput = 1,
    kParamInputOutput = 2,
    kResultCol = 3,
    kParamOutput = 4,
    kReturnValue = 5
};

// Column kind texts.
inline constexpr const char* kKindParamInput = "Param_Input";
inline constexpr const char* kKindParamInputOutput = "Param_Input_Output";
inline constexpr const char* kKindResultCol = "Result_Col";
inline constexpr const char* kKindParamOutput = "Param_Output";
inline constexpr const char* kKindReturnValue = "Return_Value";
inline constexpr const char* kKindUnknown = "<Param_Type_Unknown>";

// The integer null marker of the recordset layer (a NULL SCALE arrives so).
inline constexpr int32_t kIntNullMarker = 32484;

// The status text before any procedure is shown.
inline constexpr const char* kInitialStatusText =
    "Procedure Name: <None>; m_nFields: -1; m_nParams: -1";

// Five fields copied from one catalog row, read by the trial execution,
// and the parameter's name, by which a trial value is given for it.
class CParamBindInfo {
public:
    CParamBindInfo(int32_t columnType, int32_t dataType, int32_t precision, int32_t length,
                   int32_t scale)
        : ColumnType(columnType), DataType(dataType), Precision(precision), Length(length),
          Scale(scale)
    {
    }
    virtual ~CParamBindInfo() = default;

    int32_t ColumnType;
    int32_t DataType;
    int32_t Precision;
    int32_t Length;
    int32_t Scale;
    std::string Name;
};

// Told before and after every change of the rows, so a view model can
// bracket them with its own begin/end notifications.
class IProcedureColumnTableObserver {
public:
    virtual ~IProcedureColumnTableObserver() = default;
    virtual void BeforeInsertRow(int row) = 0;
    virtual void AfterInsertRow(int row) = 0;
    virtual void BeforeRemoveRow(int row) = 0;
    virtual void AfterRemoveRow(int row) = 0;
    // Every row at once: removed, or replaced (TakeContents).
    virtual void BeforeRemoveAllRows() = 0;
    virtual void AfterRemoveAllRows() = 0;
    virtual void CellChanged(int row, int cell) = 0;
    // Counters, procedure name or status text changed.
    virtual void SummaryChanged() = 0;
};

class ProcedureColumnTable {
public:
    struct Row {
        std::array<std::string, kCellCount> cells;
        int32_t scale = 0;
    };

    ProcedureColumnTable() = default;
    ProcedureColumnTable(const ProcedureColumnTable&) = delete;
    ProcedureColumnTable& operator=(const ProcedureColumnTable&) = delete;

    // Takes other's contents; the observer stays with other.
    ProcedureColumnTable(ProcedureColumnTable&& other);

    void SetObserver(IProcedureColumnTableObserver* observer) { m_pObserver = observer; }

    // A copy of rows, names, counters, status text and bindings, without
    // the observer: the table a trial execution works on.
    ProcedureColumnTable Clone() const;
    // Replaces rows, names, counters, status text and bindings with
    // other's, in one change the observer hears as all rows removed (its
    // rows are the new ones afterwards), then a summary change.
    void TakeContents(ProcedureColumnTable&& other);

    // Rows.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // Out-of-range rows and cells read as empty text.
    const std::string& GetCellText(int row, int cell) const
    {
        if (static_cast<unsigned>(row) >= m_rows.size() ||
            static_cast<unsigned>(cell) >= static_cast<unsigned>(kCellCount))
            return EmptyText();
        return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)];
    }
    void SetCellText(int row, int cell, const std::string& text);
    int32_t Scale(int row) const;
    void SetScale(int row, int32_t scale);
    // Adds one row from its cells, each followed by a tab; text after the
    // last tab is ignored, a text without a tab adds nothing. The row goes
    // at rowIndex, or at the end when rowIndex is at or beyond the row count.
    bool AddRowFromText(const std::string& rowText, int rowIndex);
    void DeleteRow(int row);
    // Removes every row, clears the procedure name, resets the counters and
    // frees the bindings.
    void RemoveAllRows();

    // Counters.
    void ResetCounts();
    // Kind text of a COLUMN_TYPE code; counts the row as its kind says.
    std::string GetColumnKindText(int32_t columnType);
    int32_t FieldCount() const { return m_counts.FieldCount; }
    int32_t ParamCount() const { return m_counts.ParamCount; }
    int32_t InputParamCount() const { return m_counts.InputParamCount; }
    int32_t InOutParamCount() const { return m_counts.InOutParamCount; }
    int32_t OutputParamCount() const { return m_counts.OutputParamCount; }
    int32_t ReturnValueCount() const { return m_counts.ReturnValueCount; }
    void SetFieldCount(int32_t n);
    // All six counters at once, as a saved description of the table gives them.
    void SetCounts(const Counts& counts);
    const Counts& GetCounts() const { return m_counts; }

    // Names and status. ProcedureName is the procedure's shown text.
    const std::string& ProcedureName() const { return m_strProcedureName; }
    const ListedProcedure& Procedure() const { return m_procedure; }
    void SetProcedureName(const std::string& name) { SetProcedure(ListedProcedure(name)); }
    void SetProcedure(const ListedProcedure& procedure);
    const std::string& StatusText() const { return m_strStatusText; }
    void SetStatusText(const std::string& text);
    // "Procedure Name: %s; m_nFields = %d; m_nParams = %d".
    void SetFilledStatusText();
    void SetInitialStatusText() { SetStatusText(kInitialStatusText); }

    // Bindings for the trial execution, in catalog order.
    std::vector<std::unique_ptr<CParamBindInfo>>& ParamBindings() { return m_paramBindings; }
    const std::vector<std::unique_ptr<CParamBindInfo>>& ParamBindings() const
    {
        return m_paramBindings;
    }
    void FreeParamBindings() { m_paramBindings.clear(); }

    // The row as its cells, each followed by a tab.
    std::string RowText(int row) const;

private:
    static const std::string& EmptyText();
    void NotifySummary();
    // Names, status text and counters.
    void CopySummaryFrom(const ProcedureColumnTable& other);
    void MoveContentsFrom(ProcedureColumnTable& other);

    std::vector<Row> m_rows;
    ListedProcedure m_procedure;
    std::string m_strProcedureName;
    std::string m_strStatusText;
    Counts m_counts;
    std::vector<std::unique_ptr<CParamBindInfo>> m_paramBindings;
    IProcedureColumnTableObserver* m_pObserver = nullptr;
};
