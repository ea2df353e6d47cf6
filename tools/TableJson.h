#pragma once
// The procedure column table as a JSON description, read by quorvane-gen to
// generate from it and written by --describe:
//
//   {"procedure": "...", "owner": "...",
//    "rows": [{"name": "...", "kind": "...", "sqlType": "...", "cppType": "...",
//              "length": "...", "nullable": "...", "scale": N}, ...],
//    "counts": {"fields": N, "params": N, "input": N, "inout": N, "output": N,
//               "returnValue": N}}
//
// "procedure" is the name as the list shows it; "owner" is there only for a
// procedure shown and called with its owner ("sales.sp_report" with
// "sales"), so the call writes owner and name as parts of their own.
// Row fields are the cell texts. "counts" may be left out; the counters are
// then counted from the rows' kinds as a catalog fill counts them.

#include <string>

class ProcedureColumnTable;

// Fills the (empty) table from the text. False with a one-line error naming
// the problem (malformed JSON or anything after it, a NUL byte, text that is not UTF-8, a number
// too large for any type, a missing field, a value of the wrong type or out of range, no memory
// left); the table is then left empty. It never throws.
bool ReadTableJsonText(const std::string& jsonText, ProcedureColumnTable& table,
                       std::string& error);
// The same from a file, read by ReadInputFile (FileText.h); the error names
// the file.
bool ReadTableJson(const std::string& path, ProcedureColumnTable& table, std::string& error);

// The table in the same form, counters and scales included, ending with a
// line feed. Bytes that are not UTF-8 are written as U+FFFD.
std::string WriteTableJson(const ProcedureColumnTable& table);
