// The project commands of quorvane-gen. One connection serves every class;
// a class that fails (its procedure gone, its trial execution refused, a
// file that cannot be written) is reported with its message and the others
// go on.

#include "ProjectCommands.h"

#include "CDatabase.h"
#include "ConnectionString.h"
#include "DbCommands.h"
#include "FileText.h"
#include "Files.h"
#include "GenerateClassRules.h"
#include "GeneratorNames.h"
#include "HeaderGuid.h"
#include "HeaderWriter.h"
#include "ImplementationWriter.h"
#include "OutputFile.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnTable.h"
#include "ProjectFile.h"
#include "Terminal.h"
#include "TerminalUser.h"
#include "ToolStatus.h"
#include "UnifiedDiff.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// The person at the terminal while one class is worked out: its messages go
// to standard error after the procedure's name. Replacing an existing file
// needs no question: naming it in the project file was the consent.
class ClassUser : public IUserInteraction {
public:
    explicit ClassUser(const std::string& procedure) : m_procedure(procedure) {}
    bool AskYesNo(const std::string&) override { return true; }
    void ShowMessage(const std::string& text, MessageIcon) override
    {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", m_procedure.c_str(), text.c_str());
        std::fflush(stderr);
    }

private:
    const std::string& m_procedure;
};

// The one connection and what the classes learn from it.
struct Session {
    Session(const GenOptions& given, ISettingsStore& settings) : options(given), store(settings) {}
    const GenOptions& options;
    ISettingsStore& store;
    CDatabase db;
    std::string upperDbmsName;
    // Every procedure of the data source, listed once when first needed:
    // the project file names them as the listing shows them.
    bool listed = false;
    std::vector<ListedProcedure> procedures;
};

// The listed procedure the class names; false after the reason was shown.
bool LookUp(Session& session, const ProjectClass& c, IUserInteraction& user,
            ProcedureLookup& lookup)
{
    if (!session.listed &&
        !ListEveryProcedure(session.db, session.upperDbmsName, user, session.procedures))
        return false;
    session.listed = true;
    return LookUpNamedProcedure(session.procedures, c.procedure, user, lookup);
}

bool Describe(Session& session, const ProjectClass& c, ProcedureColumnTable& table,
              IUserInteraction& user)
{
    ProcedureLookup lookup;
    if (!LookUp(session, c, user, lookup))
        return false;
    GenOptions describe = session.options;
    describe.execute = c.execute;
    describe.run = c.run || session.options.run;
    describe.values = c.values;
    if (!DescribeInto(table, session.db, session.upperDbmsName, lookup.procedure, describe,
                      session.store, user))
        return false;
    // The catalog gives no rows both for a procedure without parameters and
    // for one that is gone; the listing tells them apart.
    if (table.RowCount() > 0 || lookup.outcome == ProcedureLookup::Outcome::Found)
        return true;
    user.ShowMessage("the procedure was not found on the data source", MessageIcon::Exclamation);
    return false;
}

GenerationRequest RequestFor(const Project& project, const ProjectClass& c,
                             const ProcedureColumnTable& table)
{
    GenerationRequest request;
    CopyTableCounts(request, table);
    request.ClassName = c.className;
    request.FileName = c.fileName;
    request.ProjectDirectory = project.directory;
    return request;
}

std::string PathOf(const Project& project, const std::string& fileName)
{
    return JoinOutputPath(project.directory, fileName, kPathSeparator);
}

// The GUID to keep: the one of the header already there, if ours.
std::string KeptGuid(const Project& project, const ProjectClass& c)
{
    const std::string header = HeaderFileName(c.fileName);
    return GuidOfGeneratedHeader(PathOf(project, header), header);
}

std::string Classes(size_t n)
{
    return std::to_string(n) + (n == 1 ? " class" : " classes");
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

bool IsFolder(const std::string& path)
{
    return platform::KindOfPath(path) == platform::PathKind::Folder;
}

// --- Generating

// Both files of a class, worked out in memory as the writers write them.
struct ClassTexts {
    TextSink implementation;
    TextSink header;
};

void WriteTexts(const Project& project, const ProjectClass& c, const GenerationRequest& request,
                const ProcedureColumnTable& table, ClassTexts& texts)
{
    WriteImplementationText(request, table, table.Procedure(), texts.implementation);
    WriteHeaderText(request, table, GuidSuffixFor(KeptGuid(project, c)), texts.header);
}

// Whether the file at path already holds exactly this text: an unchanged
// class leaves its files alone, so nothing that depends on them (a build)
// sees them change.
bool HoldsText(const std::string& path, std::string_view text)
{
    std::string onDisk, error;
    return ReadInputFile(path, InputKind::GeneratedFile, onDisk, error) && onDisk == text;
}

bool GenerateClass(const Project& project, const ProjectClass& c, Session& session)
{
    ClassUser user(c.procedure);
    ProcedureColumnTable table;
    if (!Describe(session, c, table, user))
        return false;
    const GenerationRequest request = RequestFor(project, c, table);
    ClassTexts texts;
    WriteTexts(project, c, request, table, texts);
    // The files that changed are written as one pair through the usual
    // file rules.
    std::vector<GeneratedText> changed;
    for (const GeneratedText& file :
         {GeneratedText{c.fileName, texts.implementation.Stored()},
          GeneratedText{HeaderFileName(c.fileName), texts.header.Stored()}})
        if (!HoldsText(PathOf(project, file.fileName), file.text))
            changed.push_back(file);
    return changed.empty() || WriteGeneratedFiles(project.directory, changed, user).written;
}

int GenerateAll(const Project& project, const std::vector<ProjectClass>& classes, Session& session)
{
    const bool progress = platform::IsInteractive(stdout);
    std::vector<std::string> failed;
    for (size_t i = 0; i < classes.size(); ++i) {
        const ProjectClass& c = classes[i];
        if (progress) {
            std::printf("[%zu/%zu] %s -> %s, %s\n", i + 1, classes.size(), c.procedure.c_str(),
                        c.fileName.c_str(), HeaderFileName(c.fileName).c_str());
            std::fflush(stdout);
        }
        if (!GenerateClass(project, c, session))
            failed.push_back(c.procedure);
    }
    if (failed.empty()) {
        std::printf("%s generated\n", Classes(classes.size()).c_str());
        return 0;
    }
    std::printf("%zu of %s generated; failed: %s\n", classes.size() - failed.size(),
                Classes(classes.size()).c_str(), Listed(failed).c_str());
    return kFailed;
}

// --- Checking

enum class Outcome { Same, Differs, Failed };

Outcome Worse(Outcome a, Outcome b)
{
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// Compares one generated text with the file at path, printing the diff or
// "missing: PATH".
Outcome CompareContents(const std::string& path, const std::string& generated,
                        IUserInteraction& user)
{
    int lookError = 0;
    if (platform::KindOfPath(path, false, lookError) == platform::PathKind::Missing &&
        lookError == ENOENT) {
        std::printf("missing: %s\n", path.c_str());
        return Outcome::Differs;
    }
    std::string onDisk, error;
    if (!ReadInputFile(path, InputKind::GeneratedFile, onDisk, error)) {
        user.ShowMessage(error, MessageIcon::Exclamation);
        return Outcome::Failed;
    }
    const std::string diff = UnifiedDiff(onDisk, generated, path, path + " (generated)");
    if (diff.empty())
        return Outcome::Same;
    std::fputs(diff.c_str(), stdout);
    return Outcome::Differs;
}

// CompareContents, after reporting the temporary files of the path that a
// killed run left behind (each makes the class differ).
Outcome CompareWithFile(const std::string& path, const std::string& generated,
                        IUserInteraction& user)
{
    // A killed run's temporary file is no part of the tree: report it.
    Outcome stale = Outcome::Same;
    for (const std::string& temporary : StaleTemporaryFiles(path)) {
        std::printf("left by an interrupted run: %s\n", temporary.c_str());
        stale = Outcome::Differs;
    }
    return Worse(stale, CompareContents(path, generated, user));
}

Outcome CheckClass(const Project& project, const ProjectClass& c, Session& session)
{
    ClassUser user(c.procedure);
    ProcedureColumnTable table;
    if (!Describe(session, c, table, user))
        return Outcome::Failed;
    const GenerationRequest request = RequestFor(project, c, table);
    ClassTexts texts;
    WriteTexts(project, c, request, table, texts);
    const Outcome first =
        CompareWithFile(PathOf(project, c.fileName), texts.implementation.Text(), user);
    return Worse(first, CompareWithFile(PathOf(project, HeaderFileName(c.fileName)),
                                        texts.header.Text(), user));
}

int CheckAll(const Project& project, const std::vector<ProjectClass>& classes, Session& session)
{
    std::vector<std::string> differ, failed;
    for (const ProjectClass& c : classes) {
        const Outcome outcome = CheckClass(project, c, session);
        if (outcome == Outcome::Differs)
            differ.push_back(c.procedure);
        if (outcome == Outcome::Failed)
            failed.push_back(c.procedure);
    }
    std::string summary = Classes(classes.size()) + " checked: ";
    if (differ.empty() && failed.empty()) {
        std::printf("%sall match\n", summary.c_str());
        return 0;
    }
    if (!differ.empty())
        summary += std::to_string(differ.size()) + " differ: " + Listed(differ);
    if (!failed.empty())
        summary += std::string(differ.empty() ? "" : "; ") + std::to_string(failed.size()) +
                   " failed: " + Listed(failed);
    std::printf("%s\n", summary.c_str());
    return failed.empty() ? kFailed : kUsageError;
}

// The classes --only names, in file order; false after naming one that is
// not in the project.
bool SelectClasses(const Project& project, const GenOptions& options,
                   std::vector<ProjectClass>& classes)
{
    if (options.only.empty()) {
        classes = project.classes;
        return true;
    }
    for (const std::string& name : options.only) {
        const bool known = std::any_of(project.classes.begin(), project.classes.end(),
                                       [&](const ProjectClass& c) { return c.procedure == name; });
        if (!known) {
            UsageError("--only: " + name + " is not a procedure of " + options.projectFile);
            return false;
        }
    }
    for (const ProjectClass& c : project.classes)
        if (std::find(options.only.begin(), options.only.end(), c.procedure) != options.only.end())
            classes.push_back(c);
    return true;
}

} // namespace

int RunProjectCommand(const GenOptions& options, ISettingsStore& store)
{
    Project project;
    std::string error;
    if (!ReadProjectFile(options.projectFile, project, error))
        return UsageError(error);
    std::vector<ProjectClass> classes;
    if (!SelectClasses(project, options, classes))
        return kUsageError;
    if (!options.check && !IsFolder(project.directory)) {
        std::fprintf(stderr, "%s\n", FolderDoesNotExistText(project.directory).c_str());
        return kFailed;
    }
    std::string connectString;
    connectString.reserve(project.dataSource.size());
    connectString = project.dataSource;
    Session session(options, store);
    TerminalUser user(ReplaceAnswer::No, stdin, stderr);
    if (const int status =
            ConnectCommand(session.db, connectString, options.hasPassword, user,
                           session.upperDbmsName, options.check ? kUsageError : kFailed))
        return status;
    return options.check ? CheckAll(project, classes, session)
                         : GenerateAll(project, classes, session);
}
