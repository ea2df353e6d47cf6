#pragma once
// The exception of every failed ODBC call: it keeps every diagnostic record
// of the failing handle, warnings included, and the text a message box shows.

#include <sql.h>

#include <exception>
#include <string>
#include <vector>

struct DiagRecord {
    std::string sqlState;
    long nativeError;
    std::string message;
};

class CDBException : public std::exception {
public:
    CDBException(SQLRETURN returnCode, std::vector<DiagRecord> records);
    // A failure that has its text already: a rollback that failed, say.
    explicit CDBException(std::string text);
    // The driver lacks a function the work needs; the text is shown as a
    // notice (no icon), not as an error.
    static CDBException NotSupported(std::string text);

    const char* what() const noexcept override { return m_strError.c_str(); }

    SQLRETURN m_nRetCode;
    std::vector<DiagRecord> m_records; // every record of the failing handle, warnings included
    std::string m_strError;            // the text a message box shows (all records)
    bool m_bNotSupported = false;      // a missing driver function, not a failed call
};

// Every diagnostic record of a handle, in record order.
std::vector<DiagRecord> ReadDiagRecords(SQLSMALLINT handleType, SQLHANDLE handle);

// The one message text of a list of records: each record on a line of its
// own, "message (SQLSTATE xxxxx, native error n)".
std::string FormatDiagRecords(const std::vector<DiagRecord>& records, SQLRETURN returnCode);

// The text shown for a failed memory allocation.
inline constexpr const char* kOutOfMemoryText = "Out of memory.";
