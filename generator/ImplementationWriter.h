#pragma once
// The implementation file of the generated class, written step by step in
// file order. WriteImplementationFile (ClassWriters.h) opens the file and
// runs WriteImplementationText on it.

#include "GenerationRequest.h"
#include "GeneratorNames.h"
#include "TextSink.h"

#include <string>

class ProcedureColumnTable;

// The whole file's pieces, in order (std::length_error for counts that
// cannot be written).
void WriteImplementationText(const GenerationRequest& request, const ProcedureColumnTable& table,
                             const std::string& listedProcedureName, TextSink& out);

// The initialiser lines of the constructor, as stored: result columns and
// the other rows, collected in one pass over the rows.
struct InitialiserSections {
    StringSink fields;
    StringSink params;
};
// Adds the row's initialiser line, if it gets one; stem is the row's unique
// member stem (UniqueMemberStems).
void AddInitialiserLine(RowFacts facts, const std::string& stem, InitialiserSections& sections);

// The steps, in the order WriteImplementationText runs them.
void WriteImplementationHead(const GenerationRequest& request, TextSink& out);
// Collects the initialiser lines and writes the constructor's body.
void WriteConstructorBody(const GenerationRequest& request, const ProcedureColumnTable& table,
                          TextSink& out);
// Writes the body around initialiser lines already collected.
void WriteConstructorBody(const GenerationRequest& request, const InitialiserSections& initialisers,
                          TextSink& out);
void WriteGetDefaultConnect(const GenerationRequest& request, TextSink& out);
void WriteGetDefaultSQL(const GenerationRequest& request, const std::string& listedProcedureName,
                        TextSink& out);
// (WriteDoFieldExchange comes here; see FieldExchangeWriter.h.)
void WriteMoveOverride(const GenerationRequest& request, TextSink& out);
void WriteExecDirect(const GenerationRequest& request, TextSink& out);
void WriteDiagnostics(const GenerationRequest& request, TextSink& out);

// The initialiser ending of a member ("= 0;", "Param = _T(\"\");" ...) for a
// row's "C++ Data Type" and "Column Type"; null when the row gets none.
const char* InitialiserEnding(const std::string& cppType, const std::string& columnType);

// The call escape GetDefaultSQL returns, such as "{? = CALL Orders_Get (?)}".
// Throws std::length_error for counts that cannot be written (CountsProblem);
// WriteImplementationFile refuses those with a message before it starts.
std::string DefaultSqlCallText(const std::string& listedProcedureName, int32_t paramCount,
                               int32_t returnValueCount);
