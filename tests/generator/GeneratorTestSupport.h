#pragma once
// Helpers shared by the generator's tests: tables built from short row
// lists and golden files; with them the scripted user, temporary folders and
// file bytes that every test folder shares.

#include "FileBytes.h"
#include "GenerationRequest.h"
#include "ProcedureColumnTable.h"
#include "ScriptedUser.h"
#include "TempDir.h"

#include <initializer_list>
#include <string>
#include <vector>

struct TestRow {
    const char* name;
    const char* kind;
    const char* cppType;
    const char* sqlType = "SQL_INTEGER";
    const char* length = "4";
    int32_t scale = 0;
};

// Adds the rows and counts them by kind as a catalog fill does.
void AddRows(ProcedureColumnTable& table, std::initializer_list<TestRow> rows);

// A request over the table's counts.
GenerationRequest RequestFor(const ProcedureColumnTable& table, const std::string& className,
                             const std::string& fileName, const std::string& folder = "");

// The request and rows of the header file's worked example, with the cells
// the field exchange's worked example adds.
void FillOrdersExample(ProcedureColumnTable& table);
inline constexpr const char* kOrdersGuid = "1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D";

// A table file of the tool: a return value, an input parameter and two
// result columns, one with a space in its name.
inline constexpr const char* kOrdersJson = R"({
  "procedure": "Orders_Get",
  "rows": [
    {"name": "@RETURN_VALUE", "kind": "Return_Value", "sqlType": "SQL_INTEGER",
     "cppType": "long", "length": "4", "nullable": "No", "scale": 0},
    {"name": "@region", "kind": "Param_Input", "sqlType": "SQL_VARCHAR",
     "cppType": "CString", "length": "20", "nullable": "Yes", "scale": 0},
    {"name": "order id", "kind": "Result_Col", "sqlType": "SQL_INTEGER",
     "cppType": "long", "length": "4", "nullable": "No", "scale": 0},
    {"name": "total", "kind": "Result_Col", "sqlType": "SQL_DOUBLE",
     "cppType": "double", "length": "8", "nullable": "Yes", "scale": 0}
  ]
})";

// Compares actual with the golden file of that name as bytes; on a mismatch
// fails with the first differing offset and a unified diff. With
// QUORVANE_REGENERATE_GOLDEN=1 in the environment the golden file is
// rewritten from actual instead.
void ExpectMatchesGolden(const std::string& actual, const std::string& goldenName);
std::string GoldenPath(const std::string& goldenName);
