#pragma once
// Whether the driver offers a catalog function, asked on the connection.

#include "CDatabase.h"
#include "UserInteraction.h"

#include <string>

// Asks SQLGetFunctions for functionId. False when the call fails, or when
// the function is missing; then notSupportedText is shown (OK, no icon).
bool RequireFunction(const CDatabase& db, unsigned short functionId,
                     const std::string& notSupportedText, IUserInteraction& user);
