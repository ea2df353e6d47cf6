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
