#pragma once
// Trial values as a trial execution binds them: each given text is
// converted to the C type its parameter is bound with, and a text that
// does not convert (words for a number, a date that does not exist) is
// refused before anything runs, with the parameter's name.

#include "ProcedureColumnTable.h"
#include "TrialValues.h"

#include <sql.h>

#include <cstdint>
#include <string>
#include <vector>

// A given value in its bound form.
struct BoundTrialValue {
    SQLSMALLINT cType = 0;
    std::vector<unsigned char> bytes; // the value's storage, in the C type's layout
    SQLLEN length = 0;                // the indicator: the bytes of a text or binary value
};

// The SQL type a parameter is bound with: the wide character types as
// SQL_VARCHAR, every other type as it is.
int32_t BoundSqlType(int32_t sqlType);

// The C type a given value of this SQL type is bound with: the recordset
// framework's default type (SQL_C_CHAR for decimals, so a value such as
// 12.50 keeps its digits), and SQL_C_CHAR for a type that has none. The
// wide character types are bound as SQL_VARCHAR, as the placeholders are.
SQLSMALLINT TrialValueCType(int32_t sqlType);

// Converts text for a parameter of sqlType. False with the form that was
// expected ("a whole number from 0 to 255").
bool ConvertTrialValue(int32_t sqlType, const std::string& text, BoundTrialValue& value,
                       std::string& expected);

// The text of the value a trial execution presents for parameter number p
// when the user gives none, as the dialog offers it: the number for
// numbers (1 for a bit), empty text for characters and binaries, 1900-12-31 23:59:59
// (its date or time part alone for SQL_DATE and SQL_TIME). Each converts.
std::string PlaceholderText(int parameterNumber, int32_t sqlType);

// A parameter that takes a trial value: an input or input/output one.
struct TrialParameter {
    std::string name;
    int32_t sqlType = 0; // the type it is bound with (a wide type's is SQL_VARCHAR)
    int number = 0;      // its marker in the call escape, 1-based
};
std::vector<TrialParameter> TrialParameters(const ProcedureColumnTable& table);

// Empty when text converts for the parameter, else the message naming it.
std::string CheckTrialValue(const TrialParameter& parameter, const std::string& text);
// Empty when every value names a parameter that takes one and converts,
// else the message for the first that does not.
std::string CheckTrialValues(const ProcedureColumnTable& table, const TrialValues& values);
