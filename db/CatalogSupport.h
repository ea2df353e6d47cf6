#pragma once
// What the catalog recordsets share: whether the driver offers a catalog
// function, and how a search argument is handed to it.

#include "CDatabase.h"

#include <string>

#include <sql.h>

// Asks SQLGetFunctions for functionId. False when the connection is closed
// or the call fails; a missing function throws CDBException::NotSupported
// with notSupportedText.
bool RequireFunction(const CDatabase& db, unsigned short functionId,
                     const std::string& notSupportedText);

// A catalog search argument as ODBC takes it; null stays null.
inline SQLCHAR* CatalogArgument(const char* text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text));
}
