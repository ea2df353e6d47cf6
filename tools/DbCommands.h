#pragma once
// The database commands of quorvane-gen (--connect with --list, --describe,
// --execute), and the steps they share with the project commands.

#include "GenOptions.h"
#include "ListedProcedure.h"

#include <string>
#include <vector>

class CDatabase;
class ISettingsStore;
class IUserInteraction;
class ProcedureColumnTable;
struct ProcedureListing;

// Returns the process's exit status.
int RunDatabaseCommand(const GenOptions& options, IUserInteraction& user, ISettingsStore& store);

// Connects and checks the server as the window does; false after the
// reason was shown.
bool ConnectChecked(CDatabase& db, const std::string& connectString, IUserInteraction& user,
                    std::string& upperDbmsName);

// The one way a command connects: with --password - the password is read
// from standard input and appended; then ConnectChecked. The connection
// string, and the password, are wiped whatever happens. 0 when connected,
// else the exit status after the reason was shown: kUsageError when no
// password was found, failedStatus when the connection or the server
// failed.
int ConnectCommand(CDatabase& db, std::string& connectString, bool readPassword,
                   IUserInteraction& user, std::string& upperDbmsName, int failedStatus);

// Empty when the data source takes the name of the typed procedure (the
// part after a first ".", which an "owner.name" text is searched by); else the
// one-line refusal, after what: "--describe: the procedure name of 521
// bytes is longer than the 64 the data source takes".
std::string ProcedureNameProblem(const CDatabase& db, const std::string& what,
                                 const std::string& procedure);

// The procedure listing; false after the reason was shown.
bool ListShowingFailures(CDatabase& db, const std::string& upperDbmsName,
                         const ISettingsStore& store, IUserInteraction& user,
                         ProcedureListing& listing);

// Every procedure of the data source, system procedures included: what a
// procedure named on the command line or in a project file is looked up
// in. False after the reason was shown.
bool ListEveryProcedure(CDatabase& db, const std::string& upperDbmsName, IUserInteraction& user,
                        std::vector<ListedProcedure>& procedures);

// LookUpProcedure; false after refusing a text that names more than one
// procedure, with the candidates.
bool LookUpNamedProcedure(const std::vector<ListedProcedure>& listed, const std::string& text,
                          IUserInteraction& user, ProcedureLookup& lookup);

// The catalog fill alone, and the trial execution alone (rolled back
// unless --commit); each false after the reason was shown.
bool FillShowingFailures(ProcedureColumnTable& table, CDatabase& db,
                         const std::string& upperDbmsName, const ListedProcedure& procedure,
                         ISettingsStore& store, IUserInteraction& user);
bool TrialShowingFailures(ProcedureColumnTable& table, CDatabase& db,
                          const std::string& upperDbmsName, const ListedProcedure& procedure,
                          const GenOptions& options, ISettingsStore& store, IUserInteraction& user);

// The catalog fill, and with --execute the result columns as the window
// finds them: described without running unless --run, else by a trial
// execution with the --value values, rolled back unless --commit; false
// after the reason was shown. A run that returned no result set, or more
// than one, says so through user.
bool DescribeInto(ProcedureColumnTable& table, CDatabase& db, const std::string& upperDbmsName,
                  const ListedProcedure& procedure, const GenOptions& options,
                  ISettingsStore& store, IUserInteraction& user);

// "--connect -" takes the connection string from the first line of standard
// input, so a password in it never shows in the process list.
bool ResolveConnectString(const std::string& given, std::string& connectString);
