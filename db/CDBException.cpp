/*
 * Turns the diagnostics that an ODBC handle holds after a failed call into an exception with one
 * displayable text. ReadDiagRecords collects the records in order, FormatDiagRecords joins them,
 * and the constructor keeps both the list and the text. The records have to be read before the
 * next ODBC call on the same handle, because that call discards them.
 */
#include "CDBException.h"

#include <sqlext.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

// The text is built from m_records, not from the parameter, which has been moved from by then.
// This relies on m_records being declared before m_strError.
CDBException::CDBException(SQLRETURN returnCode, std::vector<DiagRecord> records)
    : m_nRetCode(returnCode), m_records(std::move(records)),
      m_strError(FormatDiagRecords(m_records, returnCode))
{
}

CDBException::CDBException(std::string text) : m_nRetCode(SQL_ERROR), m_strError(std::move(text)) {}

CDBException CDBException::NotSupported(std::string text)
{
    CDBException e(std::move(text));
    e.m_bNotSupported = true;
    return e;
}

namespace {

// One record; false once there are no more. A message longer than the
// first buffer is read again into a buffer of the reported length.
bool ReadDiagRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT number,
                    DiagRecord& record)
{
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    std::string message(512, '\0');
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(handleType, handle, number, state, &native,
                                 reinterpret_cast<SQLCHAR*>(message.data()),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
    // The reported length leaves out the terminator, so 511 characters still fit in 512 bytes,
    // while a length of 512 means the text was cut and is read again into 513 bytes.
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
        message.assign(static_cast<size_t>(length) + 1, '\0');
        rc = SQLGetDiagRec(handleType, handle, number, state, &native,
                           reinterpret_cast<SQLCHAR*>(message.data()),
                           static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc))
        return false;
    // Drops the unused zero bytes, and keeps a negative or too large reported length inside the
    // buffer.
    message.resize(std::min(static_cast<size_t>(length < 0 ? 0 : length), message.size()));
    record.sqlState.assign(reinterpret_cast<const char*>(state));
    record.nativeError = static_cast<long>(native);
    record.message = std::move(message);
    return true;
}

} // namespace

std::vector<DiagRecord> ReadDiagRecords(SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::vector<DiagRecord> records;
    if (!handle)
        return records;
    // Record numbers start at 1. The bound ends the loop before the counter could overflow.
    for (SQLSMALLINT number = 1; number < SHRT_MAX; ++number) {
        DiagRecord record;
        if (!ReadDiagRecord(handleType, handle, number, record))
            break;
        records.push_back(std::move(record));
    }
    return records;
}

std::string FormatDiagRecords(const std::vector<DiagRecord>& records, SQLRETURN returnCode)
{
    if (records.empty())
        return "The ODBC call failed (return code " + std::to_string(returnCode) +
               ") without diagnostics.";
    std::string text;
    for (const DiagRecord& r : records) {
        if (!text.empty())
            text += '\n';
        text += r.message + " (SQLSTATE " + r.sqlState + ", native error " +
                std::to_string(r.nativeError) + ")";
    }
    return text;
}
