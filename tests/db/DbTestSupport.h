#pragma once
// Shared pieces of the database tests: work run as a command runs it,
// connecting to the test bed's data sources, and a private server a test
// may kill.

#include "CDatabase.h"
#include "InMemorySettingsStore.h"
#include "NonCopyable.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ResultSetDiscovery.h"
#include "ScriptedUser.h"
#include "ShowFailures.h"

class ProcedureColumnTable;

#include <string>
#include <vector>

// The database work as a command or view update runs it: a failure is
// shown to user and the work counts as failed.
inline ProcedureListing FillProcedureList(CDatabase& db, const std::string& upperDbmsName,
                                          const ISettingsStore& settings, IUserInteraction& user)
{
    ProcedureListing listing;
    listing.ok = RunShowingFailures(user, [&] {
        listing = FillProcedureList(db, upperDbmsName, settings);
        return listing.ok;
    });
    return listing;
}

inline bool ListAnywhereProcedures(CDatabase& db, const std::string& sql,
                                   std::vector<std::string>& names, IUserInteraction& user)
{
    std::vector<ListedProcedure> procedures;
    const bool listed =
        RunShowingFailures(user, [&] { return ListAnywhereProcedures(db, sql, procedures); });
    for (const ListedProcedure& procedure : procedures)
        names.push_back(procedure.name);
    return listed;
}

inline bool FillFromCatalog(CDatabase& db, ProcedureColumnTable& table,
                            const ListedProcedure& procedure, bool withBindings,
                            const ISettingsStore& settings, IUserInteraction& user)
{
    return RunShowingFailures(user, [&] {
        if (!FillFromCatalog(db, table, procedure, withBindings, settings))
            user.ShowMessage(kProcedureColumnsNotSupportedText, MessageIcon::None);
        return true;
    });
}

inline bool ExecuteProcedure(CDatabase& db, ProcedureColumnTable& table,
                             const ISettingsStore& settings, IUserInteraction& user,
                             const TrialOptions& options = {}, TrialFindings* findings = nullptr)
{
    return RunShowingFailures(user, [&] {
        return ExecuteProcedure(
            db, table, settings, [&](const std::string& text) { return user.AskYesNo(text); },
            options, findings);
    });
}

// Opens a data source of the bed; fails the test when it cannot.
void Connect(CDatabase& db, const std::string& dsn);

// The text of each row of a procedure column table, in order.
std::vector<std::string> RowTexts(const ProcedureColumnTable& table);

// A server of its own in a temporary folder, for tests that break it.
class PrivateServer : private NonCopyable {
public:
    PrivateServer();
    ~PrivateServer();

    bool started() const { return m_started; }
    // A connection string for the SQL Server kind on this server.
    std::string ConnectString() const;
    // Kills the server at once (no shutdown).
    void Kill();

private:
    std::string m_dir;
    bool m_started = false;
};
