#pragma once
// Stops the database work of a connection from another thread. The thread
// that works registers each statement handle it runs (the recordset layer
// does so for every statement of a connection that has a signal); Cancel
// calls SQLCancel on them and raises a flag that the work checks before
// every further call on a statement. The flag, not the return code, says
// that the work was cancelled: MariaDB's driver ends a cancelled SLEEP with
// SQL_SUCCESS. The signal also counts the rows fetched, for progress.

#include <sql.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

class CancelSignal {
public:
    // Starts a new piece of work: not cancelled, no rows.
    void Reset();
    // Any thread: cancels the registered statements and raises the flag.
    void Cancel();
    bool Cancelled() const { return m_bCancelled.load(); }

    // The working thread: a statement it may run, and its end.
    void Attach(SQLHSTMT hstmt);
    void Detach(SQLHSTMT hstmt);
    // Throws the cancel's CDBException once Cancel was called.
    void ThrowIfCancelled() const;

    void CountRow() { ++m_nRows; }
    size_t Rows() const { return m_nRows.load(); }

private:
    std::mutex m_mutex;
    std::vector<SQLHSTMT> m_statements;
    std::atomic<bool> m_bCancelled{false};
    std::atomic<size_t> m_nRows{0};
};

// The state and text of the failure a cancelled statement raises.
inline constexpr const char* kCancelledState = "HY008";
inline constexpr const char* kCancelledStatementText = "Operation canceled";
