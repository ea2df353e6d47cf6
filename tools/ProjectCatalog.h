#pragma once
// Where a project run gets its classes' tables from: the procedure listing,
// read once, and the parameter rows from one catalog pass per owner over
// every procedure or from one describe per class, whichever costs less. A
// table is the same byte for byte either way.

#include "CatalogPass.h"
#include "ListedProcedure.h"

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

class CDatabase;
class ISettingsStore;
class IUserInteraction;
class ProcedureColumnTable;

class ProjectCatalog {
public:
    ProjectCatalog(CDatabase& db, const std::string& upperDbmsName, ISettingsStore& store);

    // Lists every procedure, system procedures included; false after the
    // failure was shown.
    bool List(IUserInteraction& user);
    const std::vector<ListedProcedure>& Listed() const { return m_listed; }
    // The shown texts of the listed procedures, in listing order.
    std::vector<std::string> ListedNames() const;

    // The procedures as --init-project lists them (shown texts): the
    // Anywhere kinds leave out system procedures unless "ShowSP" says
    // otherwise. False after the failure was shown.
    bool ListAsInit(IUserInteraction& user, std::vector<std::string>& names);

    // The procedure texts (as a project file names them) the run will fill,
    // in the order it fills them. When they are a good part of the catalog,
    // the pass is read at once; otherwise they are described one by one
    // until the describes have cost about what the pass is expected to cost
    // (twice the listing), and the pass serves the rest.
    void Plan(const std::vector<std::string>& procedures);

    enum class Found { Described, Dropped, Failed };
    // Fills the table as a describe of the listed procedure the text names
    // would. Dropped: the data source has no such procedure. Failed: the
    // reason was shown (a text that names procedures of two owners, a
    // failed call).
    Found Fill(const std::string& procedure, ProcedureColumnTable& table, IUserInteraction& user);

    // Whether the pass was read (for the tests and the benchmark).
    bool PassRead() const { return m_passRead; }

private:
    // Whether the pass gives this procedure exactly the rows its describe
    // gives: listed once, with no other listed procedure that its owner and
    // name match as search patterns would (another letter case; "_" or "%"
    // where the data source has no escape).
    bool Passable(const ListedProcedure& procedure) const;
    void ReadPass();

    CDatabase& m_db;
    const std::string m_upperDbmsName;
    ISettingsStore& m_store;
    std::vector<ListedProcedure> m_listed;
    std::set<std::pair<std::string, std::string>> m_passable; // owner, name
    std::map<std::string, std::set<std::string>> m_wanted;    // owner: the passable names
    size_t m_pending = 0; // fills of passable procedures still to come
    std::chrono::steady_clock::duration m_listingTime{};
    std::chrono::steady_clock::duration m_describeTime{};
    bool m_passTried = false;
    bool m_passRead = false;
    std::map<std::string, CatalogPass> m_pass; // by owner
};
