/*
 * Turns the command line into GenOptions, or into a single error line. ParseGenOptions walks the
 * arguments once, storing values through two tables of setters and recording each option name in a
 * list called seen. Only then does CheckOptions, with CheckProjectOptions inside it, judge the
 * combination, so the order of options on the command line does not matter to those checks. They
 * consult seen as well as the fields, because an option given with an empty value leaves its field
 * looking untouched. CheckSettingsFile is a separate step that looks at the file system, which the
 * parser does not do.
 */
#include "GenOptions.h"

#include "FileText.h"
#include "Files.h"
#include "GenerateClassRules.h"
#include "Guid.h"
#include "TextUtil.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An option that takes exactly one value, inline or as the next argument. The setter only stores
// it; apart from the conversion of --timeout, judging the value is left to the checks after the
// loop.
struct ValueOption {
    const char* name;
    std::function<void(GenOptions&, const std::string&)> set;
};

// An option that takes no value: its presence alone runs the setter, and ParseGenOptions refuses
// an inline value before that.
struct FlagOption {
    const char* name;
    std::function<void(GenOptions&)> set;
};

// Also quoted in the --timeout error. It has seven digits, the length ParseSeconds lets through,
// so a longer limit would need that test changed too.
constexpr int kMaxTimeoutSeconds = 2147483;

// The seconds of --timeout; -1 for anything but a whole number from 0 to
// kMaxTimeoutSeconds.
int ParseSeconds(const std::string& text)
{
    // These tests come before std::stol, which would throw on an empty text or a number too large
    // for long, and would accept a sign, leading spaces or trailing letters. Leading zeros count
    // towards the length: 0000030 gives 30, but 00000030 is refused.
    if (text.empty() || text.size() > 7 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const long seconds = std::stol(text);
    // Seven digits can still exceed the limit: 2147483 is returned as it is, 2147484 becomes -1.
    return seconds <= kMaxTimeoutSeconds ? static_cast<int>(seconds) : -1;
}

// Options that may appear once with one value. --value and --only are absent because
// ParseGenOptions handles them itself. A new entry needs its line in UsageText and, where it fits
// only some commands, a rule in the checks below.
const ValueOption kValueOptions[] = {
    {"--table", [](GenOptions& o, const std::string& v) { o.tableFile = v; }},
    {"--class", [](GenOptions& o, const std::string& v) { o.className = v; }},
    {"--dir", [](GenOptions& o, const std::string& v) { o.directory = v; }},
    {"--file", [](GenOptions& o, const std::string& v) { o.fileName = v; }},
    {"--procedure",
     [](GenOptions& o, const std::string& v) {
         // The flag keeps an empty --procedure value distinguishable from the option not being
         // given; --connect, --password and --data-source do the same.
         o.hasProcedure = true;
         o.procedureName = v;
     }},
    {"--guid", [](GenOptions& o, const std::string& v) { o.guid = v; }},
    {"--connect",
     [](GenOptions& o, const std::string& v) {
         o.hasConnect = true;
         o.connectString = v;
     }},
    {"--describe", [](GenOptions& o, const std::string& v) { o.describe = v; }},
    {"--settings", [](GenOptions& o, const std::string& v) { o.settingsFile = v; }},
    {"--project", [](GenOptions& o, const std::string& v) { o.projectFile = v; }},
    {"--init-project", [](GenOptions& o, const std::string& v) { o.initProjectFile = v; }},
    {"--match", [](GenOptions& o, const std::string& v) { o.match = v; }},
    {"--password",
     [](GenOptions& o, const std::string& v) {
         // The setter takes whatever text follows; CheckProjectOptions later refuses everything
         // but "-".
         o.hasPassword = true;
         o.passwordFrom = v;
     }},
    {"--data-source",
     [](GenOptions& o, const std::string& v) {
         o.hasDataSource = true;
         o.dataSource = v;
     }},
    {"--timeout", [](GenOptions& o, const std::string& v) { o.timeoutSeconds = ParseSeconds(v); }},
};

// --yes and --no write the same field, so the later one would win silently; CheckOptions finds the
// clash through seen instead.
const FlagOption kFlagOptions[] = {
    {"--yes", [](GenOptions& o) { o.replace = ReplaceAnswer::Yes; }},
    {"--no", [](GenOptions& o) { o.replace = ReplaceAnswer::No; }},
    {"--list", [](GenOptions& o) { o.list = true; }},
    {"--execute", [](GenOptions& o) { o.execute = true; }},
    {"--commit", [](GenOptions& o) { o.commit = true; }},
    {"--run", [](GenOptions& o) { o.run = true; }},
    {"--help", [](GenOptions& o) { o.help = true; }},
    {"--version", [](GenOptions& o) { o.version = true; }},
    {"--check", [](GenOptions& o) { o.check = true; }},
    {"--ignore-eol", [](GenOptions& o) { o.ignoreEol = true; }},
    {"--quiet", [](GenOptions& o) { o.quiet = true; }},
    {"--update-project", [](GenOptions& o) { o.updateProject = true; }},
    {"--prune", [](GenOptions& o) { o.prune = true; }},
};

// Options that name one or more procedures: every following argument up to
// the next option.
bool IsListOption(const std::string& name)
{
    // A list option has no fixed number of values, so it cannot be an entry of kValueOptions,
    // whose loop takes exactly one.
    return name == "--only";
}

// --value NAME=TEXT, which may be given once per parameter.
bool AddTrialValue(GenOptions& o, const std::string& given, std::string& error)
{
    // Splits at the first '=', so the text may hold more of them: "@a=b=c" gives the name "@a" and
    // the text "b=c". "@a=" is accepted with an empty text, while "=5" has no name and fails.
    const std::string::size_type eq = given.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--value: NAME=TEXT expected: " + given;
        return false;
    }
    // The second member of the result is false when the name is already stored. Nothing is
    // overwritten then, and the repeat becomes an error.
    if (!o.values.emplace(given.substr(0, eq), given.substr(eq + 1)).second) {
        error = "--value: " + given.substr(0, eq) + " given more than once";
        return false;
    }
    return true;
}

// Ends parsing early with an error. ok keeps its default of false and options holds only defaults:
// what was read up to then is dropped.
ParsedOptions Fail(std::string error)
{
    ParsedOptions parsed;
    parsed.error = std::move(error);
    return parsed;
}

// Tells whether an option appeared at all, whatever its value. ParseGenOptions also uses it to
// detect repeats, so names must be recorded without their "=value" part.
bool Given(const std::vector<std::string>& seen, const char* name)
{
    for (const std::string& option : seen)
        if (option == name)
            return true;
    return false;
}

// The first of names that was given, or null.
const char* FirstGiven(const std::vector<std::string>& seen,
                       std::initializer_list<const char*> names)
{
    // The order of names decides which option is reported, not the order typed: for "--yes --table
    // f" and a list starting with --table, the result is --table.
    for (const char* name : names)
        if (Given(seen, name))
            return name;
    return nullptr;
}

// The checks of the project commands; empty when all is well.
std::string CheckProjectOptions(const GenOptions& o, const std::vector<std::string>& seen)
{
    // Taken from seen because an empty --project value would leave projectFile empty and pass for
    // no project at all; that case gets its own message below.
    const bool project = Given(seen, "--project");
    const bool init = Given(seen, "--init-project");
    if (project && init)
        return "--project and --init-project exclude each other";
    // Past this point a given --project has a non-empty projectFile, which CheckOptions relies on
    // when it tests that field. Both options together were refused above, so the message names the
    // right one.
    if ((project && o.projectFile.empty()) || (init && o.initProjectFile.empty()))
        return std::string(project ? "--project" : "--init-project") + " needs a file name";
    for (const char* name : {"--only", "--check", "--update-project", "--data-source"})
        if (Given(seen, name) && !project)
            return std::string(name) + " goes with --project";
    // --check without --project has already been refused, so this also ties --ignore-eol to a
    // project.
    if (Given(seen, "--ignore-eol") && !o.check)
        return "--ignore-eol goes with --check";
    if (Given(seen, "--prune") && !o.updateProject)
        return "--prune goes with --update-project";
    // The message names one conflict, in the order --check, --only, --commit. An --only without
    // names leaves the list empty, so it passes here and is caught by the later test for at least
    // one name.
    if (o.updateProject && (o.check || !o.only.empty() || Given(seen, "--commit")))
        return std::string(o.check           ? "--check"
                           : !o.only.empty() ? "--only"
                                             : "--commit") +
               " does not go with --update-project";
    if (Given(seen, "--quiet") && !project && !init)
        return "--quiet goes with --project or --init-project";
    // Comes before the range check, so a misplaced --timeout is reported as misplaced even when
    // its value is also wrong.
    if (Given(seen, "--timeout") && !project && !init && !o.hasConnect)
        return "--timeout goes with --connect, --project or --init-project";
    // Negative only when ParseSeconds returned -1; without --timeout the default of 30 passes.
    if (o.timeoutSeconds < 0)
        return "--timeout: a whole number of seconds from 0 to " +
               std::to_string(kMaxTimeoutSeconds) + " is expected (0: no limit)";
    if (Given(seen, "--match") && !init)
        return "--match goes with --init-project";
    if (o.hasPassword && !project && !init)
        return "--password goes with --project or --init-project";
    // From here on hasPassword means that standard input is to supply the password, which the
    // clash test with --connect further down depends on.
    if (o.hasPassword && o.passwordFrom != "-")
        return "--password takes only -: the password is read from standard input";
    // Happens when --only is the last argument or is followed directly by another option, as in
    // "--only --check".
    if (Given(seen, "--only") && o.only.empty())
        return "--only needs at least one procedure name";
    // Options of the single-class commands, refused with both project commands. --commit and --run
    // are left out because --project accepts them, and --connect because --project refuses it
    // while --init-project requires it.
    const std::initializer_list<const char*> generating = {
        "--table", "--class", "--dir",  "--file",     "--procedure", "--guid",
        "--yes",   "--no",    "--list", "--describe", "--execute",   "--value"};
    if (project) {
        if (const char* other = FirstGiven(seen, generating))
            return std::string(other) + " does not go with --project";
        if (Given(seen, "--connect"))
            return "--connect does not go with --project: the project file names the data "
                   "source";
    }
    if (init) {
        if (const char* other = FirstGiven(seen, generating))
            return std::string(other) + " does not go with --init-project";
        // These two are allowed with --project, so only this branch refuses them.
        for (const char* name : {"--commit", "--run"})
            if (Given(seen, name))
                return std::string(name) + " does not go with --init-project";
        // CheckOptions counts on this: its early return tests hasConnect and does not mention
        // --init-project.
        if (!Given(seen, "--connect"))
            return "--init-project needs --connect";
        // Each would take its text from standard input. Only --init-project can meet this clash,
        // since --project has already refused --connect.
        if (o.hasPassword && o.connectString == "-")
            return "--password - and --connect - cannot both read standard input";
    }
    return std::string();
}

// The checks made once every option is read; empty when all is well. An
// empty class name or folder is left to the dialog's own checks.
std::string CheckOptions(const GenOptions& o, const std::vector<std::string>& seen)
{
    // The checks run in a fixed order and the first problem is returned. They also run before
    // --help is honoured, so "--help --yes --no" is still an error.
    const bool sawYes = Given(seen, "--yes");
    const bool sawNo = Given(seen, "--no");
    if (sawYes && sawNo)
        return "--yes and --no exclude each other";
    // Only the form is tested: the parsed GUID is discarded and the options keep the text. An
    // empty value is not checked and counts as none given.
    if (!o.guid.empty()) {
        Guid guid;
        if (!ParseGuid(o.guid, guid))
            return "--guid: not a GUID of the form 1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D: " + o.guid;
    }
    // The explicit length of 3 puts the NUL into the set of refused characters; without it the
    // literal would end there and only the two slashes would be searched for. "src/Orders.cpp" is
    // refused, "Orders.cpp" passes.
    if (!o.fileName.empty() &&
        o.fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return "--file: a file name without a folder is expected: " +
               text::EscapedForLine(o.fileName);
    // Neither holds a slash, so both pass the test above, yet they name folders.
    if (o.fileName == "." || o.fileName == "..")
        return "--file: not a file name: " + o.fileName;
    // FileNameProblem returns an empty string for a usable name, otherwise the reason, which goes
    // into the message.
    if (!o.fileName.empty() && !FileNameProblem(o.fileName).empty())
        return "--file: " + FileNameProblem(o.fileName) + ": " + text::EscapedForLine(o.fileName);
    const std::string project = CheckProjectOptions(o, seen);
    if (!project.empty())
        return project;
    // --run with --init-project never gets this far, as CheckProjectOptions has refused it by now.
    if (Given(seen, "--run") && !Given(seen, "--execute") && !Given(seen, "--project"))
        return "--run goes with --execute or --project";
    if (Given(seen, "--value") && !Given(seen, "--execute"))
        return "--value goes with --execute";
    // These commands do not need a saved table, so the required options below do not apply. With
    // --connect, a missing --class or --dir is therefore not reported here.
    if (o.help || o.version || o.hasConnect || !o.projectFile.empty())
        return std::string();
    // The database commands' options without --connect: name what is missing.
    if (const char* databaseOption =
            FirstGiven(seen, {"--list", "--describe", "--execute", "--commit"}))
        return std::string(databaseOption) + " needs --connect";
    // Reached only when generating from a saved table. Presence is what counts, so an empty --dir
    // value passes, and the first one missing in this order is named.
    for (const char* required : {"--table", "--class", "--dir"})
        if (!Given(seen, required))
            return std::string(required) + " is required (see --help)";
    return std::string();
}

} // namespace

ParsedOptions ParseGenOptions(const std::vector<std::string>& args)
{
    ParsedOptions parsed;
    // Option names in the order met, each at most once and without values; the checks at the end
    // depend on it.
    std::vector<std::string> seen;
    // The body moves i forward as well when an option takes following arguments, so each value is
    // skipped as a possible option name.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Only an argument starting with "--" is split, at its first '='. "--connect=DSN=a;UID=b"
        // gives the value "DSN=a;UID=b", while a bare "a=b" stays whole and ends as an unknown
        // option.
        const std::string::size_type eq = name.find('=');
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInlineValue = true;
        }
        // Handled before the repeat test below, which would refuse a second --value. The continue
        // also keeps it from the table loops, where it would not be found.
        if (name == "--value") {
            if (!hasInlineValue && i + 1 >= args.size())
                return Fail("--value needs NAME=TEXT");
            std::string error;
            if (!AddTrialValue(parsed.options, hasInlineValue ? value : args[++i], error))
                return Fail(error);
            // Recorded once however often it is given, which keeps the names in seen unique.
            if (!Given(seen, "--value"))
                seen.push_back(name);
            continue;
        }
        // Must come before the name is recorded, or each option would count as its own repeat. It
        // applies to --only too: several procedures go after one --only.
        if (Given(seen, name.c_str()))
            return Fail(name + " given more than once");
        seen.push_back(name);

        bool known = false;
        if (IsListOption(name)) {
            known = true;
            // The inline form takes exactly one name. In "--only=A B" the B is read as an option
            // of its own and refused as unknown.
            if (hasInlineValue)
                parsed.options.only.push_back(value);
            // Stops at an argument starting with "--" and leaves it for the outer loop: "--only A
            // B --check" stores A and B, then --check is read as usual.
            while (!hasInlineValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                parsed.options.only.push_back(args[++i]);
        }
        // No name is in both tables or twice in one, so at most one setter runs although neither
        // loop stops at its match.
        for (const ValueOption& option : kValueOptions) {
            if (name != option.name)
                continue;
            known = true;
            // The next argument is taken whatever it looks like, even if it starts with dashes;
            // "--password -" and "--connect -" rely on "-" being accepted as a value. An inline
            // value may be empty, as in "--file=".
            if (!hasInlineValue) {
                if (i + 1 >= args.size())
                    return Fail(name + " needs a value");
                value = args[++i];
            }
            option.set(parsed.options, value);
        }
        for (const FlagOption& option : kFlagOptions) {
            if (name != option.name)
                continue;
            known = true;
            // Refused rather than ignored, so that "--commit=no" cannot switch --commit on.
            if (hasInlineValue)
                return Fail(name + " takes no value");
            option.set(parsed.options);
        }
        // Nothing was consumed for an unknown name, so args[i] is still the whole argument and the
        // message shows its "=value" part too.
        if (!known)
            return Fail("unknown option: " + args[i]);
    }
    // Runs after the loop because the rules concern combinations. On failure here ok is false but
    // options stays filled, unlike a result from Fail.
    parsed.error = CheckOptions(parsed.options, seen);
    parsed.ok = parsed.error.empty();
    return parsed;
}

std::string CheckSettingsFile(const std::string& path)
{
    // No --settings was given, or it was empty: there is nothing to check.
    if (path.empty())
        return std::string();
    int error = 0;
    // The kind is looked up before anything is opened, so a folder or a device is refused by its
    // kind. error receives the reason used below.
    const platform::PathKind kind = platform::KindOfPath(path, true, error);
    // Missing can come with other errors than ENOENT. Only ENOENT means that the file does not
    // exist yet, which is fine; any other reason is reported.
    if (kind == platform::PathKind::Missing)
        return error == ENOENT ? std::string()
                               : "--settings: " + path + ": " + std::strerror(error);
    if (kind == platform::PathKind::Folder)
        return "--settings: " + path + " is a folder, not a settings file";
    // The settings are read whole and written back: a FIFO or a device
    // would hang or never end, as would a file of any size.
    if (kind != platform::PathKind::File)
        return "--settings: " + path + " is not a regular file";
    // Opening proves that the file can be read. The lookup above was a separate step, so the open
    // again does not wait for a writer, in case the path has become a FIFO since.
    const int fd = platform::OpenForReading(path, true);
    if (fd < 0)
        return "--settings: " + path + ": " + std::strerror(errno);
    struct stat st {};
    // fstat is evaluated first, so st_size is looked at only when it succeeded. A file of exactly
    // kMaxInputBytes passes.
    const bool tooLarge = fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > kMaxInputBytes;
    // Only the size was wanted; closing before the test covers both returns below.
    close(fd);
    if (tooLarge)
        return "--settings: " + path + ": larger than the limit of " +
               std::to_string(kMaxInputBytes >> 20) + " MB for a settings file";
    return std::string();
}

// Kept by hand apart from the option tables: an option added, renamed or removed there has to be
// changed here as well. The default of 30 seconds repeats GenOptions::timeoutSeconds.
std::string UsageText()
{
    // The adjacent literals join into one string, so each line needs its own "\n"; without it, two
    // lines of the help would run together.
    return "Usage: quorvane-gen --table FILE.json --class NAME --dir FOLDER [OPTION]...\n"
           "  or:  quorvane-gen --connect STRING --list\n"
           "  or:  quorvane-gen --connect STRING --describe PROC [--execute [--commit] [--run]\n"
           "                    [--value NAME=TEXT]...]\n"
           "  or:  quorvane-gen --connect STRING --procedure PROC --class NAME [OPTION]...\n"
           "  or:  quorvane-gen --project FILE [--only PROC...] [--check [--ignore-eol]]\n"
           "                    [--commit] [--run] [--data-source TEXT] [--quiet]\n"
           "  or:  quorvane-gen --project FILE --update-project [--prune]\n"
           "  or:  quorvane-gen --connect STRING --init-project FILE [--match PATTERN]\n"
           "Writes the implementation and header files of a CRecordset class for a stored\n"
           "procedure described in FILE.json, or read from the data source; both ways\n"
           "need --class and --dir.\n"
           "\n"
           "Generating:\n"
           "  --table FILE.json   the procedure column table, in the form --describe prints\n"
           "  --class NAME        the class name, such as COrders\n"
           "  --dir FOLDER        the project folder the two files go to\n"
           "  --file NAME.cpp     the implementation file's name (default: after the class\n"
           "                      name; COrders gives Orders.cpp)\n"
           "  --procedure NAME    the procedure name of the call text instead of the\n"
           "                      table's; with --connect, the procedure to generate from\n"
           "  --guid UUID         the GUID of the header's include guard (default: a new\n"
           "                      random one; all zeros gives the plain guard)\n"
           "  --yes, --no         replace an existing file, or keep it, without asking\n"
           "  --settings FILE     the INI file of the project-folder history (default: the\n"
           "                      user's own Quorvane.ini)\n"
           "\n"
           "Data source:\n"
           "  --connect STRING    the ODBC connection string; - reads it from the first\n"
           "                      line of standard input, which keeps a password in it\n"
           "                      out of the process list\n"
           "  --list              print the procedures\n"
           "  --describe PROC     print a procedure's table in the --table form\n"
           "  --execute           run the procedure once to add its result columns; the run\n"
           "                      is rolled back\n"
           "  --commit            with --execute: keep what the run did\n"
           "  --run               with --execute: run the procedure even where the data\n"
           "                      source could describe its result columns without it\n"
           "  --value NAME=TEXT   with --execute: the value of an input parameter for the\n"
           "                      run (NAME as listed, @ included); repeatable\n"
           "\n"
           "Project (see the README for the project file):\n"
           "  --project FILE      generate every class of the project file on one\n"
           "                      connection; existing files are replaced without asking\n"
           "                      (--commit keeps what the trial executions did, --run\n"
           "                      runs them without describing first)\n"
           "  --only PROC...      only the classes of these procedures\n"
           "  --check             write nothing: compare every class with its files and\n"
           "                      print the differences as a diff that git apply and\n"
           "                      patch -p0 apply; report procedures that are gone\n"
           "                      (dropped:) and, with \"include\" patterns, new ones (new:)\n"
           "  --ignore-eol        with --check: CR LF and LF line ends compare equal, and\n"
           "                      the diff has LF line ends (for repositories that store\n"
           "                      the files with LF)\n"
           "  --update-project    add classes for the new procedures to the project file\n"
           "  --prune             with --update-project: remove the classes of dropped ones\n"
           "  --data-source TEXT  the connection string instead of the file's \"dataSource\"\n"
           "                      (also from QUORVANE_DATA_SOURCE); no password in it\n"
           "  --quiet             no progress and summary lines\n"
           "  --init-project FILE\n"
           "                      write a new project file listing the procedures\n"
           "  --match PATTERN     with --init-project: only names matching the shell-style\n"
           "                      pattern (*, ?, [...])\n"
           "  --password -        read the password from the first line of standard input\n"
           "  --timeout SECONDS   give up on a data source that does not answer for this\n"
           "                      long, at login and in every call (default 30; 0: wait\n"
           "                      for ever)\n"
           "\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "\n"
           "--execute first asks the data source to describe the procedure's result columns\n"
           "without running it. Where it cannot (a driver without that, a procedure that\n"
           "builds a temporary table), the procedure runs once, with placeholder values or\n"
           "those of --value, inside a transaction that is then rolled back, and a line on\n"
           "standard error says when it returned no result set or more than one. A\n"
           "rollback cannot undo what the procedure commits itself, DDL that the server\n"
           "commits implicitly, identity and sequence values, writes to non-transactional\n"
           "tables (MariaDB's MyISAM) or anything outside the database. A data source that\n"
           "cannot undo the run is not run; --commit runs it without a rollback and keeps\n"
           "what it did.\n"
           "\n"
           "A procedure of an owner other than dbo (on the Anywhere kinds: other than\n"
           "the connected user) is listed as OWNER.NAME; --describe, --procedure, --only\n"
           "and a project file name it so. A name alone that several owners have is\n"
           "refused, naming them.\n"
           "\n"
           "An existing file is replaced only after a Yes: --yes and --no answer\n"
           "beforehand; otherwise the question is asked on the terminal, or answered No\n"
           "without one.\n"
           "\n"
           "Exit status: 0 when both files were written, 1 when they were not, 2 for a\n"
           "wrong command line or table file. --project: 0 when every class was written,\n"
           "1 when any failed or its procedure is gone, 2 for a wrong project file or a\n"
           "data source that cannot be reached or read; with --check, 0 when all match,\n"
           "1 when any file differs or is missing or a procedure is dropped or new, 2 on\n"
           "errors. A timeout exits with 2.\n";
}
