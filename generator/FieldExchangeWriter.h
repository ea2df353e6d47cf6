#pragma once
// The field exchange function of the generated class: one RFX call for every
// result column and parameter, grouped into sections by field type.

#include "GenerationRequest.h"
#include "TextSink.h"

#include <string>

class ProcedureColumnTable;

void WriteDoFieldExchange(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out);

// Appends the row's binding line ("\n\tRFX_Long(pFX, _T(\"[id]\"), m_idParam);")
// to line; false, leaving line as it was, when the row's member type has
// no RFX call or its kind none of the five column kinds.
bool AppendBindingLine(const ProcedureColumnTable& table, int row, std::string& line);
