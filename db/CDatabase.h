#pragma once
// The one ODBC connection. It owns its environment handle (allocated as an
// ODBC 2 application, so the date and time types arrive as 9, 10 and 11) and
// its connection handle.

#include "NonCopyable.h"
#include "OdbcHandle.h"

class CancelSignal;

#include <sql.h>

#include <string>

class CDatabase : private NonCopyable {
public:
    CDatabase() = default;
    ~CDatabase();

    // 0 means no limit. The login timeout applies to the next OpenEx, the
    // query timeout to every statement opened afterwards.
    void SetLoginTimeout(long seconds) { m_nLoginTimeout = seconds; }
    void SetQueryTimeout(long seconds) { m_nQueryTimeout = seconds; }
    long GetQueryTimeout() const { return m_nQueryTimeout; }

    // Connects read-only through a full ODBC connection string (a leading
    // "ODBC;" is dropped). True when connected, false when the driver
    // manager reports that the user declined; throws CDBException with the
    // driver's diagnostics. The connection string (it may hold a password)
    // is never kept, logged or put into an exception text.
    bool OpenEx(const std::string& connectString);
    void Close();
    bool IsOpen() const { return m_hdbc != nullptr; }
    // Closes this connection and takes over the one of other, which is
    // left closed: a login made on a thread of its own hands its
    // connection to the thread that uses it.
    void TakeConnection(CDatabase& other);

    // SQL_DATABASE_NAME; empty when the driver cannot tell.
    std::string GetDatabaseName() const;
    // SQLGetInfo of a character value into a 200-byte buffer; empty on failure.
    std::string GetInfoText(unsigned short infoType) const;

    // The signal that may stop the statements of this connection; null for
    // none. Set while one thread works on the connection for another.
    void SetCancelSignal(CancelSignal* signal) { m_pCancelSignal = signal; }
    CancelSignal* GetCancelSignal() const { return m_pCancelSignal; }

    SQLHDBC m_hdbc = nullptr;

private:
    void AllocateEnvironment();

    EnvHandle m_env;
    DbcHandle m_dbc;
    long m_nLoginTimeout = 15;
    long m_nQueryTimeout = 15;
    CancelSignal* m_pCancelSignal = nullptr;
};
