#pragma once
// The field exchange function of the generated class: one RFX call for every
// result column and parameter, grouped into sections by field type.

#include "GenerationRequest.h"
#include "GeneratorNames.h"
#include "TextSink.h"

#include <string>

class ProcedureColumnTable;

// The function: its sections in their fixed order (result columns, output
// parameters and the return value, input, then input/output parameters),
// each shown as the request's counts say.
void WriteDoFieldExchange(const GenerationRequest& request, const ClassRows& rows, TextSink& out);

// The row's binding line ("\n\tRFX_Long(pFX, _T(\"[id]\"), m_idParam);"),
// with the member name the row gets among rows 0 to row; empty when the
// row's member type has no RFX call or its kind is none of the five column
// kinds.
std::string BindingLine(const ProcedureColumnTable& table, int row);
