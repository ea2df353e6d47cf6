#include "CancelSignal.h"

#include "CDBException.h"

#include <algorithm>

void CancelSignal::Reset()
{
    m_bCancelled = false;
    m_nRows = 0;
}

void CancelSignal::Cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bCancelled = true;
    // A statement stays registered until just before it is freed, so every
    // handle here is alive while the lock is held.
    for (SQLHSTMT hstmt : m_statements)
        SQLCancel(hstmt);
}

void CancelSignal::Attach(SQLHSTMT hstmt)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_statements.push_back(hstmt);
}

void CancelSignal::Detach(SQLHSTMT hstmt)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_statements.erase(std::remove(m_statements.begin(), m_statements.end(), hstmt),
                       m_statements.end());
}

void CancelSignal::ThrowIfCancelled() const
{
    if (Cancelled())
        throw CDBException(SQL_ERROR, {{kCancelledState, 0, kCancelledStatementText}});
}
