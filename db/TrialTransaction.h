#pragma once
// The transaction a rolled-back trial execution runs in: autocommit is
// turned off before the procedure runs, and afterwards the work is rolled
// back and autocommit turned on again, whichever way the run ended; a
// rollback that fails closes the connection.

#include "CDatabase.h"
#include "NonCopyable.h"

#include <string>

class TrialTransaction : private NonCopyable {
public:
    explicit TrialTransaction(CDatabase& db) : m_db(db) {}
    // Ends a begun transaction quietly (for an exception that passes by).
    ~TrialTransaction();

    // Asks SQL_TXN_CAPABLE, then turns autocommit off. False when the data
    // source cannot undo a run: it answers SQL_TC_NONE, or it refuses manual
    // commit mode as a feature or attribute it lacks. Throws CDBException
    // for any other failure (a lost connection, say). A closed connection
    // has nothing to undo: true, and nothing is begun.
    bool Begin();
    bool Begun() const { return m_begun; }

    // Rolls back, then turns autocommit on again. A failed rollback closes
    // the connection instead (the server discards the open transaction;
    // autocommit would commit it). Empty when both worked (or nothing was
    // begun), else the text to show for the first failure.
    std::string End();

private:
    CDatabase& m_db;
    bool m_begun = false;
};

// The first line of the message shown when the rollback itself failed.
inline constexpr const char* kRollbackFailedText =
    "The trial execution could not be rolled back, so the connection was closed: the data "
    "source discards what the procedure changed. Connect again to go on.";
