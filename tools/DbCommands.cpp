// The database commands of quorvane-gen: connect through a connection
// string, check the server as the window does, then list the procedures,
// describe one (optionally after a trial execution) or generate its class.
// Every failure prints the text the window would show and gives a non-zero
// exit status.

#include "DbCommands.h"

#include "CDatabase.h"
#include "CatalogSupport.h"
#include "ConnectionString.h"
#include "Generate.h"
#include "InMemorySettingsStore.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ProcedureColumnTable.h"
#include "ResultSetDiscovery.h"
#include "SecretLine.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "ShowFailures.h"
#include "TableJson.h"
#include "TextUtil.h"
#include "ToolStatus.h"
#include "UserInteraction.h"
#include "Watchdog.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The command line names exactly one database command, with what it needs.
std::string CheckCommand(const GenOptions& options)
{
    // "--describe" counts by its text and "--procedure" by its flag. An empty procedure name
    // therefore still counts as a command and gets its own message below, while an empty describe
    // name counts as none.
    int commands = (options.list ? 1 : 0) + (options.describe.empty() ? 0 : 1) +
                   (options.hasProcedure ? 1 : 0);
    if (commands != 1)
        return "--connect needs exactly one of --list, --describe PROC and --procedure PROC";
    if (options.execute && options.list)
        return "--execute goes with --describe or --procedure";
    if (options.commit && !options.execute)
        return "--commit goes with --execute";
    if (options.hasProcedure && options.procedureName.empty())
        return "--procedure needs a procedure name";
    if (options.hasProcedure && (options.className.empty() || options.directory.empty()))
        return "--procedure needs --class and --dir";
    // An empty text means that nothing is wrong; the caller turns any other text into a usage
    // error.
    return {};
}

} // namespace

// Opens the connection under the login limit, then checks the server under the query limit.
// upperDbmsName is written only on success, so after a false it still has the caller's value.
bool ConnectChecked(CDatabase& db, const std::string& connectString, IUserInteraction& user,
                    std::string& upperDbmsName)
{
    // The login limit has to be set before OpenEx, which is the call it governs.
    db.SetLoginTimeout(WaitLimit());
    bool opened = false;
    // The lambda returns true even when OpenEx returns false. This keeps a plain false, which gets
    // its own line below, apart from a failure that RunShowingFailures has already shown.
    if (!RunShowingFailures(user, [&] {
            opened = Watched([&] { return db.OpenEx(connectString); });
            return true;
        }))
        return false;
    if (!opened) {
        std::fprintf(stderr, "quorvane-gen: the data source was not opened\n");
        return false;
    }
    db.SetQueryTimeout(WaitLimit());
    ServerCheck check = Watched([&] { return CheckServer(db); });
    if (!check.supported) {
        // The connection to an unsupported server is closed before the message, so a refused db is
        // not left open for the caller.
        db.Close();
        user.ShowMessage(check.message, MessageIcon::None);
        return false;
    }
    upperDbmsName = check.dbmsNameUpper;
    return true;
}

// connectString is both input and scratch space: it may gain the password and comes back wiped, so
// a caller cannot connect with it a second time.
int ConnectCommand(CDatabase& db, std::string& connectString, bool readPassword,
                   IUserInteraction& user, std::string& upperDbmsName, int failedStatus)
{
    if (readPassword) {
        std::string password;
        const bool read = ReadSecretLine(password);
        if (read)
            AppendPassword(connectString, password);
        // Wiping before read is tested covers both outcomes, including the early return for a
        // missing password.
        WipeText(password);
        if (!read) {
            WipeText(connectString);
            return UsageError("--password - found no password on standard input");
        }
    }
    const bool connected = ConnectChecked(db, connectString, user, upperDbmsName);
    WipeText(connectString);
    return connected ? 0 : failedStatus;
}

std::string ProcedureNameProblem(const CDatabase& db, const std::string& what,
                                 const std::string& procedure)
{
    // A typed "owner.name" that the listing does not know is searched as
    // the name after its first "."; a listed one has the server's own name.
    const std::string::size_type dot = procedure.find('.');
    // Only the first "." counts. "dbo.sp_orders" has 13 bytes with the dot at 3, so 13 - 3 - 1 = 9
    // is compared with the limit; a name exactly as long as the limit passes.
    const size_t length = dot == std::string::npos ? procedure.size() : procedure.size() - dot - 1;
    const size_t limit = MaxProcedureNameLength(db);
    if (length <= limit)
        return std::string();
    return what + ": the procedure name of " + std::to_string(length) +
           " bytes is longer than the " + std::to_string(limit) + " the data source takes";
}

namespace {

int ListProcedures(CDatabase& db, const std::string& upperDbmsName, ISettingsStore& store,
                   IUserInteraction& user)
{
    // Each name is printed as it is fetched and none is kept, so a catalog
    // of any size costs the memory of one row.
    bool notUtf8 = false;
    const bool listed = RunShowingFailures(user, [&] {
        return ForEachListedProcedure(db, upperDbmsName, store, [&](ListedProcedure& procedure) {
            const std::string shown = ShownProcedureName(procedure);
            // Once one name has failed the test, the short circuit skips it for the rest. A single
            // warning follows after the last name, however many are affected.
            notUtf8 = notUtf8 || !text::IsValidUtf8(shown);
            std::printf("%s\n", shown.c_str());
        });
    });
    // Names printed before the failure stay on standard output; only the exit status tells that
    // the list is incomplete.
    if (!listed)
        return kFailed;
    // The names go out as listed, bytes and all, as the window shows them.
    if (notUtf8)
        user.ShowMessage(kNamesNotUtf8Text, MessageIcon::Exclamation);
    return 0;
}

} // namespace

bool ListShowingFailures(CDatabase& db, const std::string& upperDbmsName,
                         const ISettingsStore& store, IUserInteraction& user,
                         ProcedureListing& listing)
{
    // The lambda passes on listing.ok, so a listing that comes back not ok is reported as a
    // failure like one that RunShowingFailures caught.
    if (!RunShowingFailures(user, [&] {
            listing = Watched([&] { return FillProcedureList(db, upperDbmsName, store); });
            return listing.ok;
        }))
        return false;
    // The names go on as listed, bytes and all: they are what the driver
    // takes back to find the procedure and what the generated files carry.
    if (HasNameNotUtf8(listing.names))
        user.ShowMessage(kNamesNotUtf8Text, MessageIcon::Exclamation);
    return true;
}

bool ListEveryProcedure(CDatabase& db, const std::string& upperDbmsName, IUserInteraction& user,
                        std::vector<ListedProcedure>& procedures)
{
    // The setting that shows system procedures is switched on in a store that lives only for this
    // call, so the user's own choice is neither used nor changed.
    InMemorySettingsStore everything;
    settings::WriteInt(everything, settings::ShowSP, 1);
    ProcedureListing listing;
    if (!ListShowingFailures(db, upperDbmsName, everything, user, listing))
        return false;
    // Reached only after success; on failure the caller's vector is left as it was.
    procedures = std::move(listing.procedures);
    return true;
}

bool LookUpNamedProcedure(const std::vector<ListedProcedure>& listed, const std::string& text,
                          IUserInteraction& user, ProcedureLookup& lookup)
{
    // Only an ambiguous text is refused here. Other outcomes go back in lookup with true, and
    // RunDatabaseCommand continues with lookup.procedure without testing the outcome again.
    lookup = LookUpProcedure(listed, text);
    if (lookup.outcome != ProcedureLookup::Outcome::Ambiguous)
        return true;
    std::string candidates;
    // Joins the candidates with ", " between them and none in front, as in "dbo.x, app.x".
    for (const std::string& candidate : lookup.candidates)
        candidates += (candidates.empty() ? "" : ", ") + candidate;
    user.ShowMessage(text + " names procedures of more than one owner: " + candidates +
                         "; give the one meant with its owner",
                     MessageIcon::Exclamation);
    return false;
}

bool FillShowingFailures(ProcedureColumnTable& table, CDatabase& db,
                         const std::string& upperDbmsName, const ListedProcedure& procedure,
                         ISettingsStore& store, IUserInteraction& user)
{
    // A kind that offers Execute binds the parameters for it.
    const bool executable = OffersExecute(upperDbmsName);
    return RunShowingFailures(user, [&] {
        // A false from FillFromCatalog shows a message but is no failure: the function still
        // returns true, and the command goes on with the table as it stands.
        if (!Watched([&] { return FillFromCatalog(db, table, procedure, executable, store); }))
            ShowProcedureColumnsNotSupported(user);
        return true;
    });
}

bool TrialShowingFailures(ProcedureColumnTable& table, CDatabase& db,
                          const std::string& upperDbmsName, const ListedProcedure& procedure,
                          const GenOptions& options, ISettingsStore& store, IUserInteraction& user)
{
    // Tested before anything is run, so on other kinds of server "--execute" ends here with the
    // procedure untouched.
    if (!OffersExecute(upperDbmsName)) {
        user.ShowMessage("Execute Procedure is available for SQL Server data sources only.",
                         MessageIcon::Exclamation);
        return false;
    }
    // Where the window asks whether to run a procedure that the data source
    // cannot undo, the tool refuses and says how to run it anyway.
    const YesNoQuestion refuse = [&](const std::string&) {
        user.ShowMessage("The data source cannot undo a trial execution of <" +
                             ShownProcedureName(procedure) +
                             ">, so it was not run. Give --commit to run it and keep what it "
                             "changes.",
                         MessageIcon::Exclamation);
        // This false is the No to the question, whose own text is ignored in favour of the message
        // above.
        return false;
    };
    TrialOptions trial(options.commit ? TrialRun::Commit : TrialRun::RollBack);
    // Without "--run" the result columns are first asked for without running the procedure.
    trial.describeFirst = !options.run;
    trial.sqlServerKind = IsSqlServerKind(upperDbmsName);
    trial.values = options.values;
    TrialFindings found;
    if (!RunShowingFailures(user, [&] {
            return Watched(
                [&] { return ExecuteProcedure(db, table, store, refuse, trial, &found); });
        }))
        return false;
    // found is filled through the pointer given to ExecuteProcedure, so it is read only after that
    // call has succeeded. An empty text means there is nothing to tell.
    const std::string resultSets = ResultSetsText(found);
    if (!resultSets.empty())
        user.ShowMessage(resultSets, MessageIcon::Information);
    return true;
}

bool DescribeInto(ProcedureColumnTable& table, CDatabase& db, const std::string& upperDbmsName,
                  const ListedProcedure& procedure, const GenOptions& options,
                  ISettingsStore& store, IUserInteraction& user)
{
    if (!FillShowingFailures(table, db, upperDbmsName, procedure, store, user))
        return false;
    // Without "--execute" the catalog fill is the whole result. With it the trial works on the
    // table just filled, so the two steps cannot change places.
    return !options.execute ||
           TrialShowingFailures(table, db, upperDbmsName, procedure, options, store, user);
}

bool ResolveConnectString(const std::string& given, std::string& connectString)
{
    if (given != "-") {
        connectString = given;
        return true;
    }
    // False means that no line could be read; the caller reports it as a usage error.
    return ReadSecretLine(connectString);
}

int RunDatabaseCommand(const GenOptions& options, IUserInteraction& user, ISettingsStore& store)
{
    // Checked before standard input is read or a connection is tried, so a wrong command line
    // costs neither.
    const std::string wrong = CheckCommand(options);
    if (!wrong.empty())
        return UsageError(wrong);

    std::string connectString;
    if (!ResolveConnectString(options.connectString, connectString))
        return UsageError("--connect - found no connection string on standard input");
    CDatabase db;
    std::string upperDbmsName;
    // readPassword is false because here a password comes within the connection string itself. Any
    // status but 0 is returned as it is, since the reason has already been shown.
    if (const int status = ConnectCommand(db, connectString, false, user, upperDbmsName, kFailed))
        return status;
    // The listing follows the settings in store, whereas a named procedure is looked up below
    // among all of them, system procedures included.
    if (options.list)
        return ListProcedures(db, upperDbmsName, store, user);

    const std::string& named = options.hasProcedure ? options.procedureName : options.describe;
    // A name that is too long is refused as a usage error before the whole catalog is fetched to
    // look for it.
    const std::string problem =
        ProcedureNameProblem(db, options.hasProcedure ? "--procedure" : "--describe", named);
    if (!problem.empty())
        return UsageError(problem);
    std::vector<ListedProcedure> listed;
    ProcedureLookup lookup;
    // The short circuit keeps the order: the lookup needs the filled list and is skipped when
    // listing failed.
    if (!ListEveryProcedure(db, upperDbmsName, user, listed) ||
        !LookUpNamedProcedure(listed, named, user, lookup))
        return kFailed;
    ProcedureColumnTable table;
    if (!DescribeInto(table, db, upperDbmsName, lookup.procedure, options, store, user))
        return kFailed;
    // "--describe" ends with the table as JSON on standard output; only "--procedure" goes on to
    // write files.
    if (!options.hasProcedure) {
        std::fputs(WriteTableJson(table).c_str(), stdout);
        return 0;
    }
    return GenerateFromTable(options, table, lookup.procedure, user, store);
}
