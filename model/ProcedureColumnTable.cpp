/*
 * Holds a procedure's rows and summary and reports changes to one optional observer. Row changes
 * are bracketed: the before call comes while the old rows still stand, the after call once the new
 * ones do. Counters, name and status text are reported through NotifySummary, while scales and
 * bindings change silently. GetColumnKindText counts as it translates, and SetFilledStatusText
 * reads the name and counters as they stand, so it belongs after the counting.
 */
#include "ProcedureColumnTable.h"

const std::array<const char*, kCellCount> kProcedureColumnHeaders = {
    "Column Name", "Column Type", "SQL Data Type", "C++ Data Type", "Length", "Is Nullable"};

namespace {
const std::string kEmpty;

// Each COLUMN_TYPE code with its kind text and the counter it adds to;
// every parameter kind, the return value among them, also adds to
// ParamCount. Other codes are unknown and counted nowhere.
struct ColumnKindEntry {
    int32_t code;
    const char* text;
    // A pointer to member, so one loop can raise whichever counter the matching entry names.
    int32_t Counts::*counter;
    bool isParameter;
};
constexpr ColumnKindEntry kColumnKinds[] = {
    {kParamInput, kKindParamInput, &Counts::InputParamCount, true},
    {kParamInputOutput, kKindParamInputOutput, &Counts::InOutParamCount, true},
    {kResultCol, kKindResultCol, &Counts::FieldCount, false},
    {kParamOutput, kKindParamOutput, &Counts::OutputParamCount, true},
    {kReturnValue, kKindReturnValue, &Counts::ReturnValueCount, true},
};

bool InRange(int row, int count)
{
    return row >= 0 && row < count;
}
} // namespace

const std::string& ProcedureColumnTable::EmptyText()
{
    return kEmpty;
}

void ProcedureColumnTable::SetCellText(int row, int cell, const std::string& text)
{
    if (!InRange(row, RowCount()) || cell < 0 || cell >= kCellCount)
        return;
    m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)] = text;
    if (m_pObserver)
        m_pObserver->CellChanged(row, cell);
}

int32_t ProcedureColumnTable::Scale(int row) const
{
    return InRange(row, RowCount()) ? m_rows[static_cast<size_t>(row)].scale : 0;
}

void ProcedureColumnTable::SetScale(int row, int32_t scale)
{
    if (InRange(row, RowCount()))
        m_rows[static_cast<size_t>(row)].scale = scale;
}

// Returns true whether or not a row was added. Cells the text does not reach stay empty and the
// scale starts at 0, so SetScale has to follow. "a\tb\tc" fills two cells, "a" and "b"; the "c"
// has no tab after it and is dropped.
bool ProcedureColumnTable::AddRowFromText(const std::string& rowText, int rowIndex)
{
    std::string::size_type tab = rowText.find('\t');
    if (tab == std::string::npos)
        return true;

    Row row;
    row.cells[0] = rowText.substr(0, tab);
    std::string::size_type start = tab + 1;
    for (int n = 1; n < kCellCount && start < rowText.size(); ++n) {
        tab = rowText.find('\t', start);
        if (tab == std::string::npos)
            break;
        row.cells[static_cast<size_t>(n)] = rowText.substr(start, tab - start);
        start = tab + 1;
    }

    // Settled before the observer is told, so it hears the real position; a negative index also
    // means the end.
    const int at = (rowIndex < 0 || rowIndex > RowCount()) ? RowCount() : rowIndex;
    if (m_pObserver)
        m_pObserver->BeforeInsertRow(at);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    if (m_pObserver)
        m_pObserver->AfterInsertRow(at);
    return true;
}

void ProcedureColumnTable::DeleteRow(int row)
{
    if (!InRange(row, RowCount()))
        return;
    if (m_pObserver)
        m_pObserver->BeforeRemoveRow(row);
    m_rows.erase(m_rows.begin() + row);
    if (m_pObserver)
        m_pObserver->AfterRemoveRow(row);
}

ProcedureColumnTable::ProcedureColumnTable(ProcedureColumnTable&& other)
{
    MoveContentsFrom(other);
}

void ProcedureColumnTable::CopySummaryFrom(const ProcedureColumnTable& other)
{
    m_procedure = other.m_procedure;
    m_strProcedureName = other.m_strProcedureName;
    m_strStatusText = other.m_strStatusText;
    m_counts = other.m_counts;
}

// The rows and bindings are moved but the summary is copied, so other keeps its names, status text
// and counters. Neither table's observer is touched or told here.
void ProcedureColumnTable::MoveContentsFrom(ProcedureColumnTable& other)
{
    m_rows = std::move(other.m_rows);
    m_paramBindings = std::move(other.m_paramBindings);
    CopySummaryFrom(other);
}

ProcedureColumnTable ProcedureColumnTable::Clone() const
{
    ProcedureColumnTable copy;
    copy.m_rows = m_rows;
    // The descriptors are held by unique_ptr, so each is duplicated; the clone can change or free
    // its own without affecting this table.
    for (const auto& binding : m_paramBindings)
        copy.m_paramBindings.push_back(std::make_unique<CParamBindInfo>(*binding));
    copy.CopySummaryFrom(*this);
    return copy;
}

void ProcedureColumnTable::TakeContents(ProcedureColumnTable&& other)
{
    if (m_pObserver)
        m_pObserver->BeforeRemoveAllRows();
    MoveContentsFrom(other);
    if (m_pObserver)
        m_pObserver->AfterRemoveAllRows();
    NotifySummary();
}

void ProcedureColumnTable::RemoveAllRows()
{
    if (m_pObserver)
        m_pObserver->BeforeRemoveAllRows();
    m_rows.clear();
    // nothing may run or generate a call for rows now gone
    m_procedure = ListedProcedure();
    m_strProcedureName.clear();
    // Sends SummaryChanged inside the removal bracket, when rows and name are already empty but
    // the bindings are not yet freed. The status text is left as it was.
    ResetCounts();
    FreeParamBindings();
    if (m_pObserver)
        m_pObserver->AfterRemoveAllRows();
}

void ProcedureColumnTable::ResetCounts()
{
    m_counts = Counts();
    NotifySummary();
}

// Not a plain lookup: call it once per catalog row, since a second call for the same row counts it
// twice. Code 4 raises OutputParamCount and ParamCount, code 3 only FieldCount. An unknown code
// changes nothing and sends no notice.
std::string ProcedureColumnTable::GetColumnKindText(int32_t columnType)
{
    for (const ColumnKindEntry& kind : kColumnKinds) {
        if (kind.code != columnType)
            continue;
        ++(m_counts.*kind.counter);
        if (kind.isParameter)
            ++m_counts.ParamCount;
        NotifySummary();
        return kind.text;
    }
    return kKindUnknown;
}

void ProcedureColumnTable::SetFieldCount(int32_t n)
{
    m_counts.FieldCount = n;
    NotifySummary();
}

void ProcedureColumnTable::SetCounts(const Counts& counts)
{
    m_counts = counts;
    NotifySummary();
}

void ProcedureColumnTable::SetProcedure(const ListedProcedure& procedure)
{
    m_procedure = procedure;
    // The shown text is stored beside the procedure because ProcedureName returns a reference to
    // it; the two must be set together.
    m_strProcedureName = ShownProcedureName(procedure);
    NotifySummary();
}

void ProcedureColumnTable::SetStatusText(const std::string& text)
{
    m_strStatusText = text;
    NotifySummary();
}

void ProcedureColumnTable::SetFilledStatusText()
{
    SetStatusText("Procedure Name: " + m_strProcedureName +
                  "; m_nFields = " + std::to_string(m_counts.FieldCount) +
                  "; m_nParams = " + std::to_string(m_counts.ParamCount));
}

// AddRowFromText can read this text back as long as no cell holds a tab, but the scale is not in
// it. An out-of-range row gives six tabs.
std::string ProcedureColumnTable::RowText(int row) const
{
    std::string out;
    for (int cell = 0; cell < kCellCount; ++cell) {
        out += GetCellText(row, cell);
        out += '\t';
    }
    return out;
}

void ProcedureColumnTable::NotifySummary()
{
    if (m_pObserver)
        m_pObserver->SummaryChanged();
}
