#pragma once
// Writing the files of one generation request. The text of each file is
// made first, in memory (ImplementationText, HeaderText), and then written
// to its path in the request's folder through WriteGeneratedFile or, for
// both files as one pair, WriteGeneratedFiles (OutputFile.h). Each writer
// returns a WriteResult: written is true when its files were written, false
// when the counts were refused (the writers of the implementation file check
// them before any text is made), the user declined to replace an existing
// file or a file could not be created or written (the messages have been
// shown through the user interaction); focusProjectDir tells whether the
// Project Dir box must take the input focus.

#include "GenerationRequest.h"
#include "ListedProcedure.h"
#include "OutputFile.h"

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

WriteResult WriteImplementationFile(const GenerationRequest& request, WriterContext& context);
WriteResult WriteHeaderFile(const GenerationRequest& request, WriterContext& context);
// Both files, asked about and written as one pair: the implementation file,
// then the header.
WriteResult WriteClassFiles(const GenerationRequest& request, WriterContext& context);
