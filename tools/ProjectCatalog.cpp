/*
 * Lists the catalog once, then fills one table per class from rows read in bulk or from a describe
 * of its own. List must succeed first, because Plan and Fill look their names up in its result.
 * Plan counts the fills the pass could serve in m_pending and Fill counts them down, so a passable
 * procedure is to be filled once for each time it was planned. A pass that cannot be read leaves
 * m_passRead false, and Fill goes on with describes.
 */
#include "ProjectCatalog.h"

#include "CDBException.h"
#include "CDatabase.h"
#include "DbCommands.h"
#include "ProcedureCatalog.h"
#include "ProcedureColumnCatalog.h"
#include "ProcedureColumnTable.h"
#include "ServerIdentity.h"
#include "Settings.h"
#include "TextUtil.h"
#include "UserInteraction.h"
#include "Watchdog.h"

#include <sqlext.h>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// The connection and the store are held by reference and must outlive this object.
ProjectCatalog::ProjectCatalog(CDatabase& db, const std::string& upperDbmsName,
                               ISettingsStore& store)
    : m_db(db), m_upperDbmsName(upperDbmsName), m_store(store)
{
}

bool ProjectCatalog::List(IUserInteraction& user)
{
    const Clock::time_point start = Clock::now();
    if (!ListEveryProcedure(m_db, m_upperDbmsName, user, m_listed))
        return false;
    // Kept as the yardstick for Fill, which weighs the time spent on describes against it.
    m_listingTime = Clock::now() - start;

    // Counts must be complete before the second loop judges any name: dbo.GetX and DBO.getx fold
    // to one key with count 2, so neither is passable.
    std::map<std::pair<std::string, std::string>, int> sameFolded;
    for (const ListedProcedure& p : m_listed)
        ++sameFolded[{text::ToUpperAscii(p.owner), text::ToUpperAscii(p.name)}];
    // Without an escape character, "_" and "%" stay wildcards: GET_X would also match GETAX.
    const bool escaped = !m_db.GetInfoText(SQL_SEARCH_PATTERN_ESCAPE).empty();
    for (const ListedProcedure& p : m_listed)
        if (sameFolded[{text::ToUpperAscii(p.owner), text::ToUpperAscii(p.name)}] == 1 &&
            (escaped || (p.name + p.owner).find_first_of("_%") == std::string::npos))
            m_passable.insert({p.owner, p.name});
    return true;
}

std::vector<std::string> ProjectCatalog::ListedNames() const
{
    std::vector<std::string> names;
    for (const ListedProcedure& p : m_listed)
        names.push_back(ShownProcedureName(p));
    return names;
}

bool ProjectCatalog::ListAsInit(IUserInteraction& user, std::vector<std::string>& names)
{
    // In these cases the full listing already held is the answer, so nothing more is read.
    if (!IsAnywhereKind(m_upperDbmsName) || settings::ReadInt(m_store, settings::ShowSP) != 0) {
        names = ListedNames();
        return true;
    }
    ProcedureListing listing;
    if (!ListShowingFailures(m_db, m_upperDbmsName, m_store, user, listing))
        return false;
    names = std::move(listing.names);
    return true;
}

bool ProjectCatalog::Passable(const ListedProcedure& procedure) const
{
    return m_passable.count({procedure.owner, procedure.name}) != 0;
}

// With 250 procedures listed, 2 pending fills give 200 and wait, while 3 give 300 and read the
// pass now.
void ProjectCatalog::Plan(const std::vector<std::string>& procedures)
{
    for (const std::string& text : procedures) {
        const ProcedureLookup lookup = LookUpProcedure(m_listed, text);
        if (lookup.outcome == ProcedureLookup::Outcome::Found && Passable(lookup.procedure)) {
            m_wanted[lookup.procedure.owner].insert(lookup.procedure.name);
            // Counts fills, not names: two classes on one procedure add 2 here but one entry to
            // m_wanted.
            ++m_pending;
        }
    }
    // At least one in a hundred of the catalog's procedures: the pass, read
    // once, costs less than their describes on every data source measured.
    if (m_pending >= 2 && m_pending * 100 >= m_listed.size())
        ReadPass();
}

void ProjectCatalog::ReadPass()
{
    // Set before the attempt, so Fill does not retry a pass that failed.
    m_passTried = true;
    // One call per owner, with the owner as the describes give it. A data
    // source that cannot give the pass still gives each describe, with its
    // own messages: the classes go on that way.
    const std::string escape = m_db.GetInfoText(SQL_SEARCH_PATTERN_ESCAPE);
    try {
        for (const auto& [owner, names] : m_wanted) {
            const std::string pattern = EscapeSearchPattern(owner, escape);
            if (!Watched([&, &names = names, &owner = owner] {
                    return ReadCatalogPass(m_db, owner.empty() ? nullptr : pattern.c_str(), names,
                                           m_pass[owner]);
                })) {
                m_pass.clear();
                return;
            }
        }
        // Set only once every owner was read, because Fill takes a name missing from the pass to
        // have no parameter rows.
        m_passRead = true;
    } catch (const CDBException&) {
        m_pass.clear();
    }
}

ProjectCatalog::Found ProjectCatalog::Fill(const std::string& text, ProcedureColumnTable& table,
                                           IUserInteraction& user)
{
    ProcedureLookup lookup;
    if (!LookUpNamedProcedure(m_listed, text, user, lookup))
        return Found::Failed;
    const ListedProcedure& procedure = lookup.procedure;
    const bool listed = lookup.outcome == ProcedureLookup::Outcome::Found;
    const bool passable = listed && Passable(procedure);
    // Lowered before a source is chosen, so the test at the end sees only the fills after this
    // one.
    if (passable)
        --m_pending;
    const bool withBindings = OffersExecute(m_upperDbmsName);
    if (m_passRead && passable) {
        const CatalogPass& pass = m_pass[procedure.owner];
        const auto found = pass.find(procedure.name);
        // The procedure is listed, so no rows means no parameters, not a dropped procedure.
        if (found == pass.end()) {
            FillFromRows(table, procedure, {}, withBindings, m_store);
            return Found::Described;
        }
        // Rows of two owners: the describe's owner rule decides.
        if (found->second.owners.size() == 1) {
            FillFromRows(table, procedure, found->second.rows, withBindings, m_store);
            return Found::Described;
        }
    }
    const Clock::time_point start = Clock::now();
    if (!FillShowingFailures(table, m_db, m_upperDbmsName, procedure, m_store, user))
        return Found::Failed;
    m_describeTime += Clock::now() - start;
    // If the listing took 200 ms, the pass is read once describes total 400 ms and at least two
    // passable fills remain.
    if (!m_passTried && m_pending >= 2 && m_describeTime >= 2 * m_listingTime)
        ReadPass();
    // The catalog gives no rows both for a procedure without parameters and
    // for one that is gone; the listing tells them apart.
    return table.RowCount() > 0 || listed ? Found::Described : Found::Dropped;
}
