/*
 * Fills a request with a table's counts and decides from them whether the call text is small
 * enough to write.
 */
#include "GenerationRequest.h"

#include <algorithm>

#include "ProcedureColumnTable.h"

void CopyTableCounts(GenerationRequest& request, const ProcedureColumnTable& table)
{
    request.FieldCount = table.FieldCount();
    request.ParamCount = table.ParamCount();
    request.InputParamCount = table.InputParamCount();
    request.InOutParamCount = table.InOutParamCount();
    request.OutputParamCount = table.OutputParamCount();
    request.ReturnValueCount = table.ReturnValueCount();
    request.RowCount = table.RowCount();
}

// Widening ParamCount first keeps extreme counts from overflowing. With 3 parameters of which 1 is
// a return value the result is 2; with 0 and 1 it is 0, not -1.
int64_t MarkerCount(const GenerationRequest& request)
{
    return std::max<int64_t>(0, int64_t{request.ParamCount} - request.ReturnValueCount);
}

// The limit itself is allowed: 1000000 markers pass and 1000001 give the message.
std::string CountsProblem(const GenerationRequest& request)
{
    const int64_t markers = MarkerCount(request);
    if (markers <= kMaxMarkerCount)
        return std::string();
    return "The call of this class would need " + std::to_string(markers) +
           " parameter markers; at most " + std::to_string(kMaxMarkerCount) + " can be written.";
}
