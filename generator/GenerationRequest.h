#pragma once
// What the class generator writes from: the user's class name, file name and
// project folder, and a snapshot of the procedure column table's counts taken
// when the request was made. The rows themselves are read from the table
// while the files are written.

#include <cstdint>
#include <string>

class ProcedureColumnTable;

struct GenerationRequest {
    std::string ClassName;
    std::string FileName;
    std::string ProjectDirectory;
    int32_t FieldCount = 0;
    int32_t ParamCount = 0;
    int32_t InputParamCount = 0;
    int32_t InOutParamCount = 0;
    int32_t OutputParamCount = 0;
    int32_t ReturnValueCount = 0;
    int32_t RowCount = 0;
};

// The number of "?" markers in the call text: ParamCount - ReturnValueCount,
// worked out in 64 bits (nothing when that is 0 or less).
int64_t MarkerCount(const GenerationRequest& request);
// The most markers a call text is written with: far above any procedure
// (SQL Server allows 2,100 parameters); only the library API can ask for more.
inline constexpr int64_t kMaxMarkerCount = 1000000;
// Empty when the request's counts can be written; else why not, one line.
std::string CountsProblem(const GenerationRequest& request);

// Copies the six counters and the row count from the table.
void CopyTableCounts(GenerationRequest& request, const ProcedureColumnTable& table);
