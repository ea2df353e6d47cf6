#pragma once
// The ODBC call escape for a stored procedure: "{CALL name (?,?)}", or
// "{CALL name}" without markers. The trial execution runs this text; the
// generated class returns it, with the return-value marker in front when it
// has one.

#include <string>

// The procedure name as the call writes it. A name made only of ASCII
// letters, digits and "_", "@", "#", "$", "." goes as it is ("." keeps an
// owner-qualified name such as dbo.Orders working); any other name goes in
// square brackets with every "]" inside doubled, so "my proc" gives
// "[my proc]" and "a]b c" gives "[a]]b c]".
std::string QuotedProcedureName(const std::string& procedureName);

std::string ProcedureCallText(const std::string& procedureName, long long markerCount);
