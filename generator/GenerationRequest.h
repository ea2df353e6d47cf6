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

// Copies the six counters and the row count from the table.
void CopyTableCounts(GenerationRequest& request, const ProcedureColumnTable& table);
