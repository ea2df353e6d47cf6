/*
 * Lets one thread stop the ODBC calls of another, through a flag tested before each call and a
 * statement handle published during server waits.
 */
#include "CancelSignal.h"

#include "CDBException.h"

void CancelSignal::Reset()
{
    m_bCancelled = false;
    m_nRows = 0;
}

void CancelSignal::Cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bCancelled = true;
    if (m_hstmtWaiting)
        SQLCancel(m_hstmtWaiting);
}

SQLRETURN CancelSignal::Run(SQLHSTMT hstmt, bool waitsForServer,
                            const std::function<SQLRETURN()>& call)
{
    {
        // The lock ends before the call starts; held longer, it would block Cancel until the call
        // had finished.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bCancelled)
            throw CDBException(SQL_ERROR, {{kCancelledState, 0, kCancelledStatementText}});
        if (waitsForServer)
            m_hstmtWaiting = hstmt;
    }
    // Clears the handle even when the call throws.
    struct EndOfCall {
        CancelSignal& signal;
        ~EndOfCall()
        {
            std::lock_guard<std::mutex> lock(signal.m_mutex);
            signal.m_hstmtWaiting = nullptr;
        }
    } end{*this};
    return call();
}
