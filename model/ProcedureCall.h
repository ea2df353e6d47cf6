#pragma once
// The ODBC call escape for a stored procedure: "{CALL name (?,?)}", or
// "{CALL name}" without markers. A name with a space goes in square
// brackets. The trial execution runs this text; the generated class returns
// it, with the return-value marker in front when it has one.

#include <string>

std::string ProcedureCallText(const std::string& procedureName, long long markerCount);
