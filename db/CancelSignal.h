#pragma once
// Stops the database work of a connection from another thread. The working
// thread makes every call on a statement through Run (the recordset layer
// does so for every statement of a connection that has a signal). Cancel
// raises a flag that Run checks before each call, and calls SQLCancel on the
// statement only while a call that waits for the server (an execution or a
// catalog query) runs on it. Other calls (a fetch of rows the driver holds
// already, a bind) are left to finish and the flag stops the next one:
// SQLCancel on a statement that is not executing closes its cursor, and in
// MariaDB's driver that close racing a fetch on the working thread crashes.
// The flag, not the return code, says that the work was cancelled: MariaDB's
// driver ends a cancelled SLEEP with SQL_SUCCESS. The signal also counts the
// rows fetched, for progress.

#include <sql.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>

class CancelSignal {
public:
    // Starts a new piece of work: not cancelled, no rows.
    void Reset();
    // Any thread: cancels the registered statements and raises the flag.
    void Cancel();
    bool Cancelled() const { return m_bCancelled.load(); }

    // The working thread: makes one call on hstmt, unless Cancel was
    // called (then it throws the cancel's CDBException). Cancel interrupts
    // the call with SQLCancel only when it waits for the server.
    SQLRETURN Run(SQLHSTMT hstmt, bool waitsForServer, const std::function<SQLRETURN()>& call);

    void CountRow() { ++m_nRows; }
    size_t Rows() const { return m_nRows.load(); }

private:
    // Held while Cancel calls SQLCancel, so the working thread cannot start
    // another call on the statement until SQLCancel has returned.
    std::mutex m_mutex;
    SQLHSTMT m_hstmtWaiting = nullptr; // in a call that waits for the server
    std::atomic<bool> m_bCancelled{false};
    std::atomic<size_t> m_nRows{0};
};

// The state and text of the failure a cancelled statement raises.
inline constexpr const char* kCancelledState = "HY008";
inline constexpr const char* kCancelledStatementText = "Operation canceled";
