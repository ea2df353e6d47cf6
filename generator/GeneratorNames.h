#pragma once
// Names the writers derive from the request and the rows: member stems, the
// header file's name and its include guard.

#include <string>
#include <string_view>

// A row's "Column Name" made into a member stem: spaces and dots become "_",
// the first "@" a space, white space is trimmed from both ends, and every
// byte that is not an ASCII letter, digit or "_" becomes "X".
std::string MakeMemberStem(const std::string& columnName);

// The part of the file name before its first "." followed by ".h"; only
// ".h" for a name without a ".".
std::string HeaderFileName(const std::string& fileName);

// The header file name with its first "." made "_", upper-cased, followed by
// the GUID suffix (which may be empty).
std::string GuardName(const std::string& headerFileName, const std::string& guidSuffix);

// The comment rule both files use between their blocks: 77 slashes.
inline constexpr std::string_view kRule =
    "/////////////////////////////////////////////////////////////////////////////";

// "Param_Input", "Param_Input_Output" or "Param_Output": the kinds whose
// member carries the "Param" suffix.
bool IsParameterKind(const std::string& columnType);
