#pragma once
// A procedure that writes, for the tests of the trial execution: it inserts
// one row into a table of its own and then selects the table's rows. Both
// are made in quorvane_trial (the database of the data sources
// QuorvaneTrial and QuorvaneNoUndo) through a plain MariaDB connection of
// the helper's own, and dropped again by the destructor. The names carry
// the process id and a counter, so tests running at the same time never
// share a table.

#include "CDatabase.h"

#include <string>

class WritingProcedure {
public:
    // engine: "InnoDB" (rolled back with the transaction) or "MyISAM" (not
    // transactional).
    explicit WritingProcedure(const std::string& engine = "InnoDB");
    ~WritingProcedure();
    WritingProcedure(const WritingProcedure&) = delete;
    WritingProcedure& operator=(const WritingProcedure&) = delete;

    const std::string& Name() const { return m_name; }
    const std::string& Table() const { return m_table; }
    // The table's rows as the helper's own connection sees them: only
    // what was committed (or written to a non-transactional table).
    int Rows();

private:
    CDatabase m_db;
    std::string m_name;
    std::string m_table;
};

// A procedure of a test's own in quorvane_trial, made from its parameter
// list and body through the helper's own connection and dropped again by
// the destructor; its name carries the process id and a counter.
class OwnProcedure {
public:
    OwnProcedure(const std::string& parameters, const std::string& body);
    ~OwnProcedure();
    OwnProcedure(const OwnProcedure&) = delete;
    OwnProcedure& operator=(const OwnProcedure&) = delete;

    const std::string& Name() const { return m_name; }

private:
    CDatabase m_db;
    std::string m_name;
};

// The first column of the first row of a query run on db; "<error>" when
// it fails.
std::string QueryValue(CDatabase& db, const std::string& sql);
// Runs a statement on db; false when it fails.
bool ExecuteSql(CDatabase& db, const std::string& sql);
