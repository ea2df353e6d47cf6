#include "GenerationRequest.h"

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
