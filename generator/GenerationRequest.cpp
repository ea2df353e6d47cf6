/*
 * Copies the table's counts into a request and tells whether the number of parameter markers they
 * lead to can be written.
 */
#include "GenerationRequest.h"

#include <algorithm>

#include "ProcedureColumnTable.h"

void CopyTableCounts(GenerationRequest& request, const ProcedureColumnTable& table)
{
    request.counts = table.GetCounts();
    request.RowCount = table.RowCount();
}

int64_t MarkerCount(const Counts& counts)
{
    // Widening ParamCount first keeps the subtraction from overflowing; 3 parameters with 1 return
    // value give 2.
    return std::max<int64_t>(0, int64_t{counts.ParamCount} - counts.ReturnValueCount);
}

std::string CountsProblem(const Counts& counts)
{
    const int64_t markers = MarkerCount(counts);
    if (markers <= kMaxMarkerCount)
        return std::string();
    return "The call of this class would need " + std::to_string(markers) +
           " parameter markers; at most " + std::to_string(kMaxMarkerCount) + " can be written.";
}
