/*
 * Builds one generation request from a filled table and the command-line options, then leaves the
 * checks and the writing to ConfirmGenerateClass and turns its result into an exit status.
 */
#include "Generate.h"

#include "ClassWriters.h"
#include "GenerateClassRules.h"
#include "GenerationRequest.h"
#include "ToolStatus.h"

std::string DefaultFileName(const std::string& className)
{
    return OnClassNameChanged(className).fileName;
}

int GenerateFromTable(const GenOptions& options, ProcedureColumnTable& table,
                      const ListedProcedure& listed, IUserInteraction& user, ISettingsStore& store)
{
    // Confirming changes the current directory, as the dialog does; it is
    // given back when done.
    CurrentDirectoryGuard currentDirectory;
    GenerationRequest request;
    // The counts are taken from the table as it stands, so the caller must have filled it first.
    CopyTableCounts(request, table);
    // A given file name is used unchanged; only an empty one is derived from the class name.
    request.FileName =
        options.fileName.empty() ? DefaultFileName(options.className) : options.fileName;

    ProjectFolderHistory history = ProjectFolderHistory::Load(store);
    WriterContext context{table, listed, user, options.guid};
    const RunResult result = ConfirmGenerateClass(request, options.className, options.directory,
                                                  context, history, store);
    return result.written ? 0 : kFailed;
}
