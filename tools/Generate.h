#pragma once
// Generating both files from a procedure column table, exactly as the
// Generate Class dialog's OK does: the same checks and messages, the same
// file rules, the same project-folder history.

#include "GenOptions.h"
#include "ListedProcedure.h"

#include <string>

class ISettingsStore;
class IUserInteraction;
class ProcedureColumnTable;

// The file name when --file is not given: the one the dialog shows after
// the class name was typed (COrders gives Orders.cpp).
std::string DefaultFileName(const std::string& className);

// 0 when both files were written, 1 otherwise (the reason was shown).
int GenerateFromTable(const GenOptions& options, ProcedureColumnTable& table,
                      const ListedProcedure& listed, IUserInteraction& user, ISettingsStore& store);
