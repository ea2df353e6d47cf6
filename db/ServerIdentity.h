#pragma once
// Which servers Quorvane works with, told from the DBMS name of the connection.

#include "CDatabase.h"

#include <string>

inline constexpr const char* kSqlServer = "SQL SERVER";
inline constexpr const char* kMsSqlServer = "MICROSOFT SQL SERVER";
inline constexpr const char* kSqlAnywhere = "SYBASE SQL ANYWHERE";
inline constexpr const char* kAdaptiveServerAnywhere = "ADAPTIVE SERVER ANYWHERE";

// What Quorvane does differently for each kind of server it works with.
// Every such decision reads one of these traits; kServerKinds (ServerIdentity.cpp)
// holds one row per kind.
struct ServerKind {
    // Parts of the upper-cased DBMS name that mark the kind (any one of
    // them, anywhere in the name); a null entry is no part.
    const char* dbmsNameParts[2];
    // The procedures are listed from sysobjects (with the system procedures
    // when ShowSP is set, which is then offered in the options); else
    // through SQLProcedures, whose names lose their group number (";1").
    bool listsFromSysobjects;
    // Execute Procedure is offered, so a describe also binds the
    // parameters.
    bool offersExecute;
    // A procedure owned by the connected user needs no owner in the call
    // text, as one owned by "dbo" or by nobody.
    bool userIsDefaultOwner;
};

// The kind the upper-cased DBMS name marks (the first row that matches), or
// null for a server Quorvane does not work with.
const ServerKind* ServerKindOf(const std::string& upperDbmsName);

// The traits of the kind, each false for a server of no kind.
bool ListsFromSysobjects(const std::string& upperDbmsName);
bool OffersExecute(const std::string& upperDbmsName);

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

// The name under which the connection's settings are remembered: the data
// source's name, or the database's when it was reached without one.
std::string DataSourceNameOf(const CDatabase& db);

std::string UnsupportedServerMessage(const std::string& dataSourceName,
                                     const std::string& upperDbmsName);
