// quorvane-gen --init-project: a new project file for a data source, one
// class per procedure.

#include "CDatabase.h"
#include "ConnectionString.h"
#include "DbCommands.h"
#include "FileText.h"
#include "Files.h"
#include "OutputFile.h"
#include "ProcedureCatalog.h"
#include "ProjectCommands.h"
#include "ProjectFile.h"
#include "ProjectNames.h"
#include "ServerIdentity.h"
#include "TextUtil.h"
#include "ToolStatus.h"
#include "UserInteraction.h"

#include <cerrno>
#include <cstdio>

namespace {

// Shared by the early check and by WriteNewFile, so both report an existing path in the same
// words.
std::string AlreadyExistsText(const std::string& path)
{
    return path + " already exists; a project file is never replaced";
}

// Writes a new file; never replaces one that appeared meanwhile. False
// after the reason was printed; a half-written file is removed.
bool WriteNewFile(const std::string& path, const std::string& text)
{
    const int error = platform::CreateNewFile(path, text);
    if (error == 0)
        return true;
    Complain(error == EEXIST ? AlreadyExistsText(path) : FileErrorMessage(path, error));
    return false;
}

// The listed procedures the pattern matches and a project file can name.
std::vector<std::string> ChosenProcedures(const std::vector<std::string>& listed,
                                          const std::string& pattern)
{
    std::vector<std::string> chosen;
    for (const std::string& name : listed) {
        if (!MatchesPattern(name, pattern))
            continue;
        // A name that is not UTF-8 would make WriteProjectText throw, so it is dropped here with a
        // message while the others stay.
        if (IsWritableName(name))
            chosen.push_back(name);
        else
            Complain("left out a procedure whose name is not UTF-8 text");
    }
    return chosen;
}

} // namespace

int RunInitProject(const GenOptions& options, IUserInteraction& user, ISettingsStore& store)
{
    const std::string& path = options.initProjectFile;
    if (platform::PathExists(path)) {
        Complain(AlreadyExistsText(path));
        return kFailed;
    }
    std::string given;
    if (!ResolveConnectString(options.connectString, given)) {
        return UsageError("--connect - found no connection string on standard input");
    }
    // A project file is UTF-8 text: refused before anything is connected.
    if (!text::IsValidUtf8(given)) {
        WipeText(given);
        return UsageError("--connect: the connection string is not UTF-8 text, which a project "
                          "file must be");
    }
    Project project;
    project.dataSource = WithoutPassword(given);
    project.folder = ".";
    if (project.dataSource != given)
        Complain("the password is not written to the project file; give it with "
                 "--password - when generating");

    std::string connectString = given;
    WipeText(given);
    CDatabase db;
    std::string upperDbmsName;
    if (const int status =
            ConnectCommand(db, connectString, options.hasPassword, user, upperDbmsName, kFailed))
        return status;
    ProcedureListing listing;
    if (!ListShowingFailures(db, upperDbmsName, store, user, listing))
        return kFailed;
    const std::vector<std::string> chosen = ChosenProcedures(listing.names, options.match);
    if (chosen.empty()) {
        Complain("no procedure " +
                 (options.match.empty() ? std::string("was listed") : "matches " + options.match) +
                 "; " + path + " is not written");
        return kFailed;
    }
    project.classes = ClassesForProcedures(chosen);
    // The pattern (every name without --match) stays in the file: --check
    // reports the procedures that match it later, and --update-project adds
    // them.
    project.include = {options.match.empty() ? std::string("*") : options.match};
    // Result columns come from a trial execution, which is rolled back;
    // where the data source cannot run one, the classes read parameters only.
    project.execute = OffersExecute(upperDbmsName);
    if (!WriteNewFile(path, WriteProjectText(project)))
        return kFailed;
    if (!options.quiet)
        std::printf("%s: %zu %s\n", path.c_str(), project.classes.size(),
                    project.classes.size() == 1 ? "class" : "classes");
    return 0;
}
