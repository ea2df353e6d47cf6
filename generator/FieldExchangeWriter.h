#pragma once
// The field exchange function of the generated class: one RFX call for every
// result column and parameter, grouped into sections by field type.

#include "GenerationRequest.h"
#include "GeneratorNames.h"
#include "TextSink.h"

#include <string>
#include <vector>

class ProcedureColumnTable;

// The binding lines of the rows, as stored, by the section they go in,
// collected in one pass over the rows.
struct BindingSections {
    StringSink outputColumns; // result columns
    StringSink outputParams;  // output parameters and return values
    StringSink inputParams;
    StringSink inOutParams;
};

// Adds the row's binding line, if it has one, to its section; stem is the
// row's unique member stem (UniqueMemberStems).
void AddBindingLine(const ProcedureColumnTable& table, int row, RowFacts facts,
                    const std::string& stem, BindingSections& sections);

// Collects the binding lines and writes the function.
void WriteDoFieldExchange(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out);
// Writes the function around binding lines already collected.
void WriteDoFieldExchange(const GenerationRequest& request, const BindingSections& bindings,
                          TextSink& out);

// The row's binding line ("\n\tRFX_Long(pFX, _T(\"[id]\"), m_idParam);"); empty
// when the row's member type has no RFX call or its kind is none of the
// five column kinds.
std::string BindingLine(const ProcedureColumnTable& table, int row);
