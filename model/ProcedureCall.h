#pragma once
// The ODBC call escape for a stored procedure: "{CALL name (?,?)}", or
// "{CALL name}" without markers. The trial execution runs this text; the
// generated class returns it, with the return-value marker in front when it
// has one.

#include "ListedProcedure.h"

#include <string>

// The procedure name as the call writes it. A name made only of ASCII
// letters, digits and "_", "@", "#", "$", "." goes as it is ("." keeps an
// owner-qualified name such as dbo.Orders working); any other name goes in
// square brackets with every "]" inside doubled, so "my proc" gives
// "[my proc]" and "a]b c" gives "[a]]b c]".
std::string QuotedProcedureName(const std::string& procedureName);

// One part of an owner-qualified name, by the same rule except that a "."
// inside the part needs the brackets too: "sales" as it is, "my schema"
// gives "[my schema]", "a.b" gives "[a.b]".
std::string QuotedNamePart(const std::string& part);

// The procedure as a call names it: a bare name by QuotedProcedureName; a
// qualified one as owner "." name, each part quoted on its own
// ("sales.sp_report", "[my schema].[odd name]").
std::string ProcedureCallName(const ListedProcedure& procedure);

std::string ProcedureCallText(const ListedProcedure& procedure, long long markerCount);

// The plain-text call the SQL Server kinds can describe without running it,
// the procedure named as the call escape names it: "EXEC name ?, ?", with
// "? = " after EXEC when the procedure has a return value
// ("EXEC ? = name ?, ?"), "EXEC name" without markers.
std::string ProcedureExecText(const ListedProcedure& procedure, long long markerCount,
                              bool returnValue);
