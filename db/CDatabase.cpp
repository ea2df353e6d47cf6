/*
 * Opens, hands over and closes one read-only ODBC connection. OpenEx first drops any earlier
 * connection, allocates the environment if there is none, and sets m_hdbc only after the driver
 * has connected, so a non-null m_hdbc marks an open connection for the methods that use it. Close
 * frees the connection handle but keeps the environment for the next OpenEx.
 */
#include "CDatabase.h"

#include "Wipe.h"

#include <sqlext.h>

#include <cstddef>
#include <new>

CDatabase::~CDatabase()
{
    Close();
}

void CDatabase::AllocateEnvironment()
{
    if (m_env)
        return;
    SQLRETURN rc = m_env.Allocate(SQL_NULL_HANDLE);
    if (!SQL_SUCCEEDED(rc))
        throw std::bad_alloc();
    // The version must be set before a connection handle is allocated from this environment, or
    // that allocation fails.
    CallChecked(SQL_HANDLE_ENV, m_env.get(), [&] {
        return SQLSetEnvAttr(m_env.get(), SQL_ATTR_ODBC_VERSION,
                             reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC2), 0);
    });
}

namespace {

std::string WithoutOdbcPrefix(const std::string& connectString)
{
    // The match is case-sensitive: "ODBC;DSN=x" gives "DSN=x", while "odbc;DSN=x" stays as it is.
    if (connectString.compare(0, 5, "ODBC;") == 0)
        return connectString.substr(5);
    return connectString;
}

} // namespace

bool CDatabase::OpenEx(const std::string& connectString)
{
    Close();
    AllocateEnvironment();
    SQLRETURN rc = m_dbc.Allocate(m_env.get());
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc, SQL_HANDLE_ENV, m_env.get());
    SQLHDBC hdbc = m_dbc.get();
    try {
        CallChecked(SQL_HANDLE_DBC, hdbc, [&] {
            return SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT,
                                     reinterpret_cast<SQLPOINTER>(m_nLoginTimeout), 0);
        });
        CallChecked(SQL_HANDLE_DBC, hdbc, [&] {
            return SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE,
                                     reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        });
        // Both strings may hold a password: they are wiped, never kept.
        std::string text = WithoutOdbcPrefix(connectString);
        // Declared after text, so it is destroyed first, while the buffer still exists; text must
        // not be reassigned or grow from here on.
        WipeOnExit wipeText(text.data(), text.size());
        SQLCHAR completed[1024];
        WipeOnExit wipeCompleted(completed, sizeof completed);
        SQLSMALLINT completedLength = 0;
        SQLRETURN connected = CallChecked(SQL_HANDLE_DBC, hdbc, [&] {
            return SQLDriverConnect(hdbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                    completed, sizeof completed, &completedLength,
                                    SQL_DRIVER_NOPROMPT);
        });
        if (connected == SQL_NO_DATA) {
            m_dbc.Free();
            return false;
        }
    } catch (...) {
        m_dbc.Free();
        throw;
    }
    m_hdbc = hdbc;
    return true;
}

void CDatabase::TakeConnection(CDatabase& other)
{
    Close();
    // A connection handle belongs to the environment it was allocated from, so both move together.
    // The timeouts and the cancel signal stay with their own objects.
    m_env.Swap(other.m_env);
    m_dbc.Swap(other.m_dbc);
    m_hdbc = other.m_hdbc;
    other.m_hdbc = nullptr;
}

void CDatabase::Close()
{
    if (m_dbc) {
        // A lost server makes SQLDisconnect fail; the handle is freed anyway.
        SQLDisconnect(m_dbc.get());
        m_dbc.Free();
    }
    m_hdbc = nullptr;
}

std::string CDatabase::GetDatabaseName() const
{
    return GetInfoText(SQL_DATABASE_NAME);
}

std::string CDatabase::GetInfoText(unsigned short infoType) const
{
    if (!m_hdbc)
        return {};
    char buffer[200] = {0};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetInfo(m_hdbc, infoType, buffer, sizeof buffer, &length);
    if (!SQL_SUCCEEDED(rc))
        return {};
    // A value too long for the buffer still counts as a success and arrives cut to 199 characters.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}
