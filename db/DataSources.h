#pragma once
// The data sources the driver manager knows, for the connection dialog.

#include <string>
#include <vector>

struct DataSourceInfo {
    std::string name;
    std::string description; // what the driver manager gives: the driver's name
    bool system;
};

// User data sources first, then system ones, each in the driver manager's
// order; a name is listed once (a user source hides a system one).
std::vector<DataSourceInfo> ListDataSources();

// The two odbc.ini files the driver manager reads its data sources from.
struct DataSourceFiles {
    std::string user;
    std::string system;
};
// As "odbcinst -j" reports them (it follows ODBCINI and ODBCSYSINI); where
// it cannot be run, unixODBC's own defaults under those two variables.
DataSourceFiles DataSourceFilesInUse();
// The files named by a report of "odbcinst -j"; empty where it names none.
DataSourceFiles ParseOdbcinstReport(const std::string& report);

// The names of the drivers the driver manager knows (its odbcinst.ini), in
// its order.
std::vector<std::string> ListDrivers();
