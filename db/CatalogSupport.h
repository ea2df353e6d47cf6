#pragma once
// What the catalog recordsets share: whether the driver offers a catalog
// function, and how a search argument is handed to it.

#include "CDatabase.h"

#include <cstddef>
#include <string>

#include <sql.h>

// Asks SQLGetFunctions for functionId. False when the connection is closed
// or the call fails; a missing function throws CDBException::NotSupported
// with notSupportedText.
bool RequireFunction(const CDatabase& db, unsigned short functionId,
                     const std::string& notSupportedText);

// The longest procedure name the data source takes, in bytes: its
// SQL_MAX_PROCEDURE_NAME_LEN, or kDefaultMaxProcedureNameLength where it
// reports none (0) or cannot say. A longer name is refused before any
// catalog call: some drivers copy it into a fixed buffer unchecked.
inline constexpr size_t kDefaultMaxProcedureNameLength = 128;
size_t MaxProcedureNameLength(const CDatabase& db);

// A catalog search argument as ODBC takes it; null stays null.
inline SQLCHAR* CatalogArgument(const char* text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text));
}
