#pragma once
// The GUID of an existing generated header, so that regenerating a class
// keeps its include guard: an unchanged procedure then gives the same bytes.

#include <string>
#include <string_view>

// The GUID ("1A2B3C4D-5E6F-7A8B-9C0D-1E2F3A4B5C6D") of the guard that the
// header writer puts at the top of headerFileName, when the text begins with
// exactly those two lines for some GUID that is not all zeros; empty for any
// other beginning (the plain guard, a guard of another file name, a text
// written by hand).
std::string GuidOfGeneratedGuard(std::string_view headerStart, const std::string& headerFileName);

// The same for the file at path, reading only its beginning; empty when the
// file cannot be read.
std::string GuidOfGeneratedHeader(const std::string& path, const std::string& headerFileName);
