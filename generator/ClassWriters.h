#pragma once
// The two writers of one generation request. Each returns a WriteResult:
// written is true when its file was written, false when the counts were
// refused (the implementation writer checks them), the user declined to
// replace an existing file or the file could not be created or written (the
// messages have been shown through the user interaction), and
// focusProjectDir tells whether the Project Dir box must take the input
// focus.

#include "GenerationRequest.h"
#include "ListedProcedure.h"

#include <string>

class ProcedureColumnTable;
class IUserInteraction;

struct WriterContext {
    const ProcedureColumnTable& table;
    // The procedure of the procedure list's remembered row (its column 0 is
    // the shown text); the call text names it.
    ListedProcedure listedProcedure;
    IUserInteraction& user;
    // The GUID for the header's include guard; empty makes a new random one.
    std::string guid;
};

struct WriteResult {
    bool written = false;
    bool focusProjectDir = false;
};

WriteResult WriteImplementationFile(const GenerationRequest& request, WriterContext& context);
WriteResult WriteHeaderFile(const GenerationRequest& request, WriterContext& context);
