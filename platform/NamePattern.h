#pragma once
// Shell-style name patterns, as the --match option takes them.

#include <string>

namespace platform {

// Whether name matches the pattern: "*" any run of characters, "?" any one,
// "[...]" one of a set ("[!...]" or "[^...]" one not in it; ranges such as
// a-z; classes such as [:digit:]), "\" takes the next character as it
// stands. Characters are bytes; "/" and a leading "." are not special. A
// "[" without its "]" is itself; a pattern ending in one "\" matches
// nothing. The system's fnmatch on Linux, our own matcher on Windows.
bool MatchesNamePattern(const std::string& name, const std::string& pattern);

// The matcher that stands in for fnmatch where the system has none.
bool MatchesGlob(const std::string& name, const std::string& pattern);

} // namespace platform
