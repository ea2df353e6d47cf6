#pragma once
// The interface file of the generated class, written piece by piece in file
// order. WriteHeaderFile (ClassWriters.h) opens the file and runs
// WriteHeaderText on it.

#include "GenerationRequest.h"
#include "TextSink.h"

#include <string>

class ProcedureColumnTable;

// guidSuffix: empty or the 49 characters of MakeGuidSuffix.
void WriteHeaderText(const GenerationRequest& request, const ProcedureColumnTable& table,
                     const std::string& guidSuffix, TextSink& out);

// The suffix for a writer context's GUID text: a new random GUID's when the
// text is empty, the given GUID's otherwise (empty for the all-zero GUID or
// a text that is no GUID, which gives the plain guard).
std::string GuidSuffixFor(const std::string& guidText);
