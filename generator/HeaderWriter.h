#pragma once
// The interface file of the generated class, made piece by piece in file
// order. WriteHeaderFile (ClassWriters.h) writes the text to the file.

#include "GenerationRequest.h"

#include <string>

class ProcedureColumnTable;

// The whole file, as it is stored (CR LF line ends). guidSuffix: empty or
// the 49 characters of MakeGuidSuffix.
std::string HeaderText(const GenerationRequest& request, const ProcedureColumnTable& table,
                       const std::string& guidSuffix);

// The suffix for a writer context's GUID text: a new random GUID's when the
// text is empty, the given GUID's otherwise (empty for the all-zero GUID or
// a text that is no GUID, which gives the plain guard).
std::string GuidSuffixFor(const std::string& guidText);
