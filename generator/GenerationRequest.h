#pragma once
// What the class generator writes from: the user's class name, file name and
// project folder, and a snapshot of the procedure column table's counts taken
// when the request was made. The rows themselves are read from the table
// while the texts are made.

#include "Counts.h"

#include <cstdint>
#include <string>

class ProcedureColumnTable;

struct GenerationRequest {
    std::string ClassName;
    std::string FileName;
    std::string ProjectDirectory;
    Counts counts;
    int32_t RowCount = 0;
};

// The number of "?" markers in the call text: ParamCount - ReturnValueCount,
// worked out in 64 bits (nothing when that is 0 or less).
int64_t MarkerCount(const Counts& counts);
// The most markers a call text is written with: far above any procedure
// (SQL Server allows 2,100 parameters); only the library API can ask for more.
inline constexpr int64_t kMaxMarkerCount = 1000000;
// Empty when the counts can be written; else why not, one line.
std::string CountsProblem(const Counts& counts);

// Copies the six counters and the row count from the table.
void CopyTableCounts(GenerationRequest& request, const ProcedureColumnTable& table);
