#pragma once
// Owners of ODBC handles, and the one checking path every ODBC call takes.

#include "CDBException.h"
#include "NonCopyable.h"

#include <sql.h>

// Owns one handle of a given type and frees it on destruction.
template <SQLSMALLINT HandleType> class OdbcHandle : private NonCopyable {
public:
    OdbcHandle() = default;
    ~OdbcHandle() { Free(); }

    SQLHANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != SQL_NULL_HANDLE; }

    // Allocates a handle under parent; the return code of SQLAllocHandle.
    SQLRETURN Allocate(SQLHANDLE parent)
    {
        Free();
        return SQLAllocHandle(HandleType, parent, &m_handle);
    }

    // Exchanges the handles of the two owners.
    void Swap(OdbcHandle& other) noexcept
    {
        const SQLHANDLE handle = m_handle;
        m_handle = other.m_handle;
        other.m_handle = handle;
    }

    void Free()
    {
        if (m_handle != SQL_NULL_HANDLE)
            SQLFreeHandle(HandleType, m_handle);
        m_handle = SQL_NULL_HANDLE;
    }

private:
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

using EnvHandle = OdbcHandle<SQL_HANDLE_ENV>;
using DbcHandle = OdbcHandle<SQL_HANDLE_DBC>;
using StmtHandle = OdbcHandle<SQL_HANDLE_STMT>;

// True for success, success with information, need data and no data.
inline bool Check(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NEED_DATA ||
           rc == SQL_NO_DATA;
}

// Throws CDBException with every diagnostic record of the handle.
[[noreturn]] void ThrowDBException(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

// Calls an ODBC function again while it reports that it is still executing,
// then throws when the final return code does not pass Check.
template <typename Call>
SQLRETURN CallChecked(SQLSMALLINT handleType, SQLHANDLE handle, Call&& call)
{
    SQLRETURN rc;
    do {
        rc = call();
    } while (rc == SQL_STILL_EXECUTING);
    if (!Check(rc))
        ThrowDBException(rc, handleType, handle);
    return rc;
}
