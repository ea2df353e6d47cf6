// The project commands of quorvane-gen. One connection serves every class;
// a class that fails (its procedure gone, its trial execution refused, a
// file that cannot be written) is reported with its message and the others
// go on.

#include "ProjectCommands.h"

#include "CDatabase.h"
#include "ConnectionString.h"
#include "DataSources.h"
#include "DbCommands.h"
#include "FileText.h"
#include "Files.h"
#include "GenerateClassRules.h"
#include "GeneratorNames.h"
#include "HeaderGuid.h"
#include "HeaderWriter.h"
#include "ImplementationWriter.h"
#include "OutputFile.h"
#include "ProcedureColumnTable.h"
#include "ProjectCatalog.h"
#include "ProjectFile.h"
#include "ProjectNames.h"
#include "Terminal.h"
#include "TerminalUser.h"
#include "TextUtil.h"
#include "ToolStatus.h"
#include "UnifiedDiff.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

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
    std::optional<ProjectCatalog> catalog; // once connected
};

// The connection string: --data-source, else QUORVANE_DATA_SOURCE, else
// the project file's. False with the problem in error.
bool DataSourceOf(const Project& project, const GenOptions& options, std::string& connectString,
                  std::string& error)
{
    const char* fromEnvironment = std::getenv("QUORVANE_DATA_SOURCE");
    const bool overridden =
        options.hasDataSource || (fromEnvironment != nullptr && *fromEnvironment != '\0');
    const std::string& source = options.hasDataSource ? options.dataSource
                                : overridden          ? std::string(fromEnvironment)
                                                      : project.dataSource;
    const std::string origin = options.hasDataSource ? "--data-source" : "QUORVANE_DATA_SOURCE";
    if (overridden && source.empty()) {
        error = origin + " is empty";
        return false;
    }
    if (overridden && !PasswordKeyOf(source).empty()) {
        error = origin + ": holds a password (" + PasswordKeyOf(source) +
                "); give it with --password -";
        return false;
    }
    connectString.reserve(source.size());
    connectString = source;
    return true;
}

// The table of the class, after its trial execution when it has one.
ProjectCatalog::Found Describe(Session& session, const ProjectClass& c, ProcedureColumnTable& table,
                               IUserInteraction& user)
{
    const ProjectCatalog::Found found = session.catalog->Fill(c.procedure, table, user);
    if (found != ProjectCatalog::Found::Described || !c.execute)
        return found;
    // The trial reads --commit and --run from the options; "execute",
    // "describe" and "values" are the class's.
    GenOptions trial = session.options;
    trial.run = c.run || session.options.run;
    trial.values = c.values;
    return TrialShowingFailures(table, session.db, session.upperDbmsName, table.Procedure(), trial,
                                session.store, user)
               ? found
               : ProjectCatalog::Found::Failed;
}

std::vector<std::string> ProceduresOf(const std::vector<ProjectClass>& classes)
{
    std::vector<std::string> procedures;
    for (const ProjectClass& c : classes)
        procedures.push_back(c.procedure);
    return procedures;
}

// "dropped: NAME (class C, files F.cpp, F.h)", and the same for "added:"
// and "removed:".
void PrintClassLine(const char* what, const ProjectClass& c)
{
    std::printf("%s: %s (class %s, files %s, %s)\n", what, c.procedure.c_str(), c.className.c_str(),
                c.fileName.c_str(), HeaderFileName(c.fileName).c_str());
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

// Appends "N what: a, b" to text, after "; " when text is not empty;
// nothing for no names.
void AppendNamed(std::string& text, const std::vector<std::string>& names, const char* what)
{
    if (!names.empty())
        text += (text.empty() ? "" : "; ") + std::to_string(names.size()) + " " + what + ": " +
                Listed(names);
}

bool IsFolder(const std::string& path)
{
    return platform::KindOfPath(path) == platform::PathKind::Folder;
}

// --- Generating

// Both files of a class, worked out in memory as the writers write them.
struct ClassTexts {
    std::string implementation;
    std::string header;
};

ClassTexts TextsOf(const Project& project, const ProjectClass& c, const GenerationRequest& request,
                   const ProcedureColumnTable& table)
{
    return {ImplementationText(request, table, table.Procedure()),
            HeaderText(request, table, GuidSuffixFor(KeptGuid(project, c)))};
}

// Describes the class's procedure and, when it was described, works out
// both files of the class.
ProjectCatalog::Found DescribeAndMakeTexts(const Project& project, const ProjectClass& c,
                                           Session& session, IUserInteraction& user,
                                           ClassTexts& texts)
{
    ProcedureColumnTable table;
    const ProjectCatalog::Found found = Describe(session, c, table, user);
    if (found == ProjectCatalog::Found::Described)
        texts = TextsOf(project, c, RequestFor(project, c, table), table);
    return found;
}

// Whether the file at path already holds exactly this text: an unchanged
// class leaves its files alone, so nothing that depends on them (a build)
// sees them change.
bool HoldsText(const std::string& path, std::string_view text)
{
    std::string onDisk, error;
    return ReadInputFile(path, InputKind::GeneratedFile, onDisk, error) && onDisk == text;
}

// Whether the folder may hold a temporary file that a killed run left
// (".NAME.XXXXXX.tmp"): listed once for the whole run, where looking
// for each file's own would list the folder once per file.
bool MayHoldTemporaryFiles(const std::string& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0)
            return true;
    }
    return static_cast<bool>(error);
}

// Whether the temporary files of the path are to be looked for: where the
// folder may hold some, or where the path is no plain file (a link's
// target may be in another folder).
bool MayHaveStaleTemporaryFiles(const std::string& path, bool folderMayHoldTemporaryFiles)
{
    const platform::PathKind kind = platform::KindOfPath(path, false);
    return folderMayHoldTemporaryFiles ||
           (kind != platform::PathKind::File && kind != platform::PathKind::Missing);
}

enum class Generated { Unchanged, Written, Dropped, Failed };

Generated GenerateClass(const Project& project, const ProjectClass& c, bool mayHoldTemporaryFiles,
                        Session& session)
{
    ClassUser user(c.procedure);
    ClassTexts texts;
    const ProjectCatalog::Found found = DescribeAndMakeTexts(project, c, session, user, texts);
    if (found == ProjectCatalog::Found::Dropped)
        return Generated::Dropped;
    if (found == ProjectCatalog::Found::Failed)
        return Generated::Failed;
    // The files that changed are written as one pair through the usual
    // file rules.
    std::vector<GeneratedText> changed;
    for (const GeneratedText& file :
         {GeneratedText{PathOf(project, c.fileName), texts.implementation},
          GeneratedText{PathOf(project, HeaderFileName(c.fileName)), texts.header}}) {
        if (!HoldsText(file.path, file.text))
            changed.push_back(file);
        else if (MayHaveStaleTemporaryFiles(file.path, mayHoldTemporaryFiles))
            // what a killed run left goes, as a write would remove it
            RemoveStaleTemporaryFiles(file.path);
    }
    if (changed.empty())
        return Generated::Unchanged;
    return WriteGeneratedFiles(changed, user).written ? Generated::Written : Generated::Failed;
}

// "N written, N unchanged" (each when not 0), then "; N failed: a, b" and
// "; N dropped: c".
std::string GeneratedSummary(size_t written, size_t unchanged,
                             const std::vector<std::string>& failed,
                             const std::vector<std::string>& dropped)
{
    std::string text;
    for (const auto& [n, what] : {std::pair{written, "written"}, std::pair{unchanged, "unchanged"}})
        if (n != 0)
            text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    AppendNamed(text, failed, "failed");
    AppendNamed(text, dropped, "dropped");
    return text;
}

int GenerateAll(const Project& project, const std::vector<ProjectClass>& classes, Session& session)
{
    const bool progress = !session.options.quiet && platform::IsInteractive(stdout);
    session.catalog->Plan(ProceduresOf(classes));
    const bool mayHoldTemporaryFiles = MayHoldTemporaryFiles(project.directory);
    std::vector<std::string> failed, dropped;
    size_t written = 0, unchanged = 0;
    for (size_t i = 0; i < classes.size(); ++i) {
        const ProjectClass& c = classes[i];
        if (progress) {
            std::printf("[%zu/%zu] %s -> %s, %s\n", i + 1, classes.size(), c.procedure.c_str(),
                        c.fileName.c_str(), HeaderFileName(c.fileName).c_str());
            std::fflush(stdout);
        }
        switch (GenerateClass(project, c, mayHoldTemporaryFiles, session)) {
        case Generated::Unchanged: ++unchanged; break;
        case Generated::Written: ++written; break;
        case Generated::Dropped:
            PrintClassLine("dropped", c);
            dropped.push_back(c.procedure);
            break;
        case Generated::Failed: failed.push_back(c.procedure); break;
        }
    }
    if (!session.options.quiet)
        std::printf("%s: %s\n", Classes(classes.size()).c_str(),
                    GeneratedSummary(written, unchanged, failed, dropped).c_str());
    return failed.empty() && dropped.empty() ? 0 : kFailed;
}

// --- Checking

enum class Outcome { Same, Differs, Failed };

Outcome Worse(Outcome a, Outcome b)
{
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// The path as a diff names it: relative to the current folder and after
// "./", so that git apply (which drops the first part) and patch -p0 both
// find the file; a path outside the current folder stays as it is.
std::string DiffLabel(const std::string& path)
{
    if (path.empty() || !std::filesystem::path(path).is_absolute())
        return path.rfind("../", 0) == 0 ? path : "./" + path;
    std::error_code error;
    std::string prefix = std::filesystem::current_path(error).generic_string();
    if (error || prefix.empty())
        return path;
    if (prefix != "/")
        prefix += '/';
    return path.compare(0, prefix.size(), prefix) == 0 ? "./" + path.substr(prefix.size()) : path;
}

// The text with every CR LF made LF, for --ignore-eol.
std::string WithLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// Compares one generated text with the file at path, printing the diff that
// makes the file the generated one; a missing file is "missing: PATH" and
// the diff that creates it.
Outcome CompareContents(const std::string& path, const std::string& generatedText, bool ignoreEol,
                        IUserInteraction& user)
{
    const std::string generated = ignoreEol ? WithLineFeeds(generatedText) : generatedText;
    const std::string label = DiffLabel(path);
    int lookError = 0;
    if (platform::KindOfPath(path, false, lookError) == platform::PathKind::Missing &&
        lookError == ENOENT) {
        std::printf("missing: %s\n", label.c_str());
        std::fputs(UnifiedDiff("", generated, "/dev/null", label + "\t(generated)").c_str(),
                   stdout);
        return Outcome::Differs;
    }
    std::string onDisk, error;
    if (!ReadInputFile(path, InputKind::GeneratedFile, onDisk, error)) {
        user.ShowMessage(error, MessageIcon::Exclamation);
        return Outcome::Failed;
    }
    if (ignoreEol)
        onDisk = WithLineFeeds(onDisk);
    const std::string diff = UnifiedDiff(onDisk, generated, label, label + "\t(generated)");
    if (diff.empty())
        return Outcome::Same;
    std::fputs(diff.c_str(), stdout);
    return Outcome::Differs;
}

// CompareContents, after reporting the temporary files of the path that a
// killed run left behind (each makes the class differ). A link's target may
// be in another folder: its temporary files are looked for there.
Outcome CompareWithFile(const std::string& path, const std::string& generated, bool ignoreEol,
                        bool folderMayHoldTemporaryFiles, IUserInteraction& user)
{
    // A killed run's temporary file is no part of the tree: report it.
    Outcome stale = Outcome::Same;
    if (MayHaveStaleTemporaryFiles(path, folderMayHoldTemporaryFiles))
        for (const std::string& temporary : StaleTemporaryFiles(path)) {
            std::printf("left by an interrupted run: %s\n", temporary.c_str());
            stale = Outcome::Differs;
        }
    return Worse(stale, CompareContents(path, generated, ignoreEol, user));
}

enum class Checked { Same, Differs, Dropped, Failed };

Checked CheckClass(const Project& project, const ProjectClass& c, bool mayHoldTemporaryFiles,
                   Session& session)
{
    ClassUser user(c.procedure);
    ClassTexts texts;
    const ProjectCatalog::Found found = DescribeAndMakeTexts(project, c, session, user, texts);
    if (found == ProjectCatalog::Found::Dropped) {
        PrintClassLine("dropped", c);
        return Checked::Dropped;
    }
    if (found == ProjectCatalog::Found::Failed)
        return Checked::Failed;
    const bool ignoreEol = session.options.ignoreEol;
    const Outcome first = CompareWithFile(PathOf(project, c.fileName), texts.implementation,
                                          ignoreEol, mayHoldTemporaryFiles, user);
    const Outcome both =
        Worse(first, CompareWithFile(PathOf(project, HeaderFileName(c.fileName)), texts.header,
                                     ignoreEol, mayHoldTemporaryFiles, user));
    return both == Outcome::Same      ? Checked::Same
           : both == Outcome::Differs ? Checked::Differs
                                      : Checked::Failed;
}

// Whether the listing has the procedure the class names.
bool IsListed(const Session& session, const ProjectClass& c)
{
    return LookUpProcedure(session.catalog->Listed(), c.procedure).outcome ==
           ProcedureLookup::Outcome::Found;
}

// The listed procedures (shown texts, as --init-project lists them) that no
// class names, however the class writes the name; false after the failure
// was shown.
bool UnclaimedProcedures(const Project& project, Session& session,
                         std::vector<std::string>& unclaimed)
{
    std::vector<std::string> listed;
    TerminalUser user(ReplaceAnswer::No, stdin, stderr);
    if (!session.catalog->ListAsInit(user, listed))
        return false;
    std::set<std::string> claimed;
    for (const ProjectClass& c : project.classes) {
        const ProcedureLookup lookup = LookUpProcedure(session.catalog->Listed(), c.procedure);
        if (lookup.outcome == ProcedureLookup::Outcome::Found)
            claimed.insert(ShownProcedureName(lookup.procedure));
    }
    for (const std::string& name : listed)
        if (claimed.count(name) == 0)
            unclaimed.push_back(name);
    return true;
}

int CheckAll(const Project& project, const std::vector<ProjectClass>& classes, Session& session)
{
    session.catalog->Plan(ProceduresOf(classes));
    const bool mayHoldTemporaryFiles = MayHoldTemporaryFiles(project.directory);
    std::vector<std::string> differ, dropped, failed, fresh;
    for (const ProjectClass& c : classes) {
        switch (CheckClass(project, c, mayHoldTemporaryFiles, session)) {
        case Checked::Same: break;
        case Checked::Differs: differ.push_back(c.procedure); break;
        case Checked::Dropped: dropped.push_back(c.procedure); break;
        case Checked::Failed: failed.push_back(c.procedure); break;
        }
    }
    // A whole project is checked for procedures that belong in it too.
    std::vector<std::string> listed;
    if (session.options.only.empty() && !project.include.empty() &&
        !UnclaimedProcedures(project, session, listed))
        failed.push_back("(the listing)");
    for (const std::string& name : NewProcedures(project, listed)) {
        std::printf("new: %s\n", name.c_str());
        fresh.push_back(name);
    }
    std::string problems;
    AppendNamed(problems, differ, "differ");
    AppendNamed(problems, dropped, "dropped");
    AppendNamed(problems, fresh, "new");
    AppendNamed(problems, failed, "failed");
    if (!session.options.quiet)
        std::printf("%s checked: %s\n", Classes(classes.size()).c_str(),
                    problems.empty() ? "all match" : problems.c_str());
    if (!failed.empty())
        return kUsageError;
    return problems.empty() ? 0 : kFailed;
}

// --- Updating the project file

// Adds classes for the new procedures and, with --prune, removes those of
// dropped ones. The file is replaced through a temporary file, so a failure
// leaves the old one as it was.
int UpdateProject(const Project& project, Session& session)
{
    const std::string& path = session.options.projectFile;
    std::vector<size_t> removed;
    size_t kept = 0;
    for (size_t i = 0; i < project.classes.size(); ++i) {
        const ProjectClass& c = project.classes[i];
        if (IsListed(session, c))
            continue;
        ClassUser user(c.procedure);
        ProcedureColumnTable table;
        const ProjectCatalog::Found found = session.catalog->Fill(c.procedure, table, user);
        if (found == ProjectCatalog::Found::Failed)
            return kUsageError;
        if (found != ProjectCatalog::Found::Dropped)
            continue;
        if (session.options.prune) {
            PrintClassLine("removed", c);
            removed.push_back(i);
        } else {
            PrintClassLine("dropped", c);
            ++kept;
        }
    }
    std::vector<std::string> listed;
    if (!project.include.empty() && !UnclaimedProcedures(project, session, listed))
        return kUsageError;
    const std::vector<ProjectClass> added =
        ClassesForProcedures(NewProcedures(project, listed), project.classes);
    for (const ProjectClass& c : added)
        PrintClassLine("added", c);
    std::string summary = added.empty() && removed.empty()
                              ? std::string("up to date")
                              : std::to_string(added.size()) + " added, " +
                                    std::to_string(removed.size()) + " removed";
    if (kept != 0)
        summary += "; " + std::to_string(kept) + " dropped kept (--prune removes them)";
    if (!added.empty() || !removed.empty()) {
        std::string text, edited, error;
        if (!ReadInputFile(path, InputKind::ProjectFile, text, error))
            return UsageError(error);
        Project updated;
        if (!EditProjectText(text, removed, added, edited, error) ||
            !ReadProjectText(edited, FolderOfPath(path), updated, error))
            return UsageError(path + ": not updated: " + error);
        const std::string problem = WriteOutputFile(path, edited);
        if (!problem.empty()) {
            Complain(problem + "; " + path + " is as it was");
            return kFailed;
        }
    }
    if (!session.options.quiet)
        std::printf("%s: %s\n", path.c_str(), summary.c_str());
    return 0;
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

// A DRIVER of the project's connection string must be one the driver
// manager knows: an unknown name would be tried as a library to load.
std::string UnknownDriverProblem(const std::string& dataSource)
{
    std::vector<std::string> installed;
    bool listed = false;
    for (const ConnectionAttribute& a : AttributesOf(dataSource)) {
        if (text::ToUpperAscii(a.key) != "DRIVER")
            continue;
        if (!listed)
            installed = ListDrivers();
        listed = true;
        // The driver manager finds its drivers' names in any letter case.
        const std::string wanted = text::ToUpperAscii(a.value);
        if (std::none_of(installed.begin(), installed.end(), [&](const std::string& name) {
                return text::ToUpperAscii(name) == wanted;
            }))
            return "\"dataSource\": DRIVER={" + text::EscapedForLine(a.value) +
                   "} is no driver the driver manager knows";
    }
    return std::string();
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
    if (!options.check && !options.updateProject && !IsFolder(project.directory)) {
        std::fprintf(stderr, "%s\n", FolderDoesNotExistText(project.directory).c_str());
        return kFailed;
    }
    const std::string driverProblem = UnknownDriverProblem(project.dataSource);
    if (!driverProblem.empty())
        return UsageError(options.projectFile + ": " + driverProblem);
    std::string connectString;
    if (!DataSourceOf(project, options, connectString, error))
        return UsageError(error);
    Session session(options, store);
    TerminalUser user(ReplaceAnswer::No, stdin, stderr);
    if (const int status = ConnectCommand(session.db, connectString, options.hasPassword, user,
                                          session.upperDbmsName, kUsageError))
        return status;
    // Every name is checked before the first class is written.
    for (size_t i = 0; i < project.classes.size(); ++i) {
        const std::string problem = ProcedureNameProblem(
            session.db, options.projectFile + ": classes[" + std::to_string(i) + "].\"procedure\"",
            project.classes[i].procedure);
        if (!problem.empty())
            return UsageError(problem);
    }
    session.catalog.emplace(session.db, session.upperDbmsName, store);
    if (!session.catalog->List(user))
        return kUsageError;
    if (options.updateProject)
        return UpdateProject(project, session);
    return options.check ? CheckAll(project, classes, session)
                         : GenerateAll(project, classes, session);
}
