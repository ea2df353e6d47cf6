#pragma once
// The implementation file of the generated class. ImplementationText makes
// its sections in file order, one function each; WriteImplementationFile
// (ClassWriters.h) writes the text to the file.

#include "GenerationRequest.h"
#include "GeneratorNames.h"
#include "ListedProcedure.h"
#include "TextSink.h"

#include <string>

class ProcedureColumnTable;

// The whole file, as it is stored (CR LF line ends); std::length_error for
// counts that cannot be written.
std::string ImplementationText(const GenerationRequest& request, const ProcedureColumnTable& table,
                               const ListedProcedure& listedProcedure);

// The sections, in the order ImplementationText writes them.
void WriteImplementationHead(const GenerationRequest& request, TextSink& out);
// The constructor's body: the fields' initial values under "Field Init",
// the parameters' under "Param Init".
void WriteConstructorBody(const GenerationRequest& request, const ClassRows& rows, TextSink& out);
void WriteGetDefaultConnect(const GenerationRequest& request, TextSink& out);
void WriteGetDefaultSQL(const GenerationRequest& request, const ListedProcedure& listedProcedure,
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
std::string DefaultSqlCallText(const ListedProcedure& listedProcedure, int32_t paramCount,
                               int32_t returnValueCount);
