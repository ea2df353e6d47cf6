#pragma once
// The field exchange function of the generated class: one RFX call for every
// result column and parameter, grouped into sections by field type.

#include "GenerationRequest.h"
#include "TextSink.h"

#include <string>

class ProcedureColumnTable;

void WriteDoFieldExchange(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out);

// The row's binding line ("\n\tRFX_Long(pFX, _T(\"[id]\"), m_idParam);"); empty
// when the row's member type has no RFX call or its kind is none of the
// five column kinds.
std::string BindingLine(const ProcedureColumnTable& table, int row);
