#pragma once
// The data sources the driver manager knows, for the connection dialog.

#include <string>
#include <vector>

struct DataSourceInfo {
    std::string name;
    std::string description;
    bool system;
};

// User data sources first, then system ones, each in the driver manager's order.
std::vector<DataSourceInfo> ListDataSources();
