#pragma once
// Which servers Quorvane works with, told from the DBMS name of the connection.

#include "CDatabase.h"

#include <string>

inline constexpr const char* kSqlServer = "SQL SERVER";
inline constexpr const char* kMsSqlServer = "MICROSOFT SQL SERVER";
inline constexpr const char* kSqlAnywhere = "SYBASE SQL ANYWHERE";
inline constexpr const char* kAdaptiveServerAnywhere = "ADAPTIVE SERVER ANYWHERE";

// Microsoft or Sybase SQL Server: listed by SQLProcedures, executable.
bool IsSqlServerKind(const std::string& upperDbmsName);
// Sybase SQL Anywhere or Adaptive Server Anywhere: listed from sysobjects.
bool IsAnywhereKind(const std::string& upperDbmsName);

struct ServerCheck {
    bool supported;
    std::string dbmsNameUpper;
    std::string dataSourceName;
    std::string message; // the unsupported-server text, empty when supported
};

// Reads SQL_DBMS_NAME (upper-cased) and SQL_DATA_SOURCE_NAME; message is the
// unsupported-server text when not supported (the caller disconnects,
// beeps and shows it).
ServerCheck CheckServer(const CDatabase& db);

std::string UnsupportedServerMessage(const std::string& dataSourceName,
                                     const std::string& upperDbmsName);
