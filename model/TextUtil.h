#pragma once
// Small text helpers shared by the core.

#include <cstddef>
#include <string>
#include <vector>

namespace text {

// Space, tab, line feed, vertical tab, form feed, carriage return.
bool IsWhiteSpace(char c);
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string ToUpperAscii(std::string s);
// The pieces of s between the separators, in order; a separator at the end
// starts no further piece, so "" and "a;" give no empty last piece.
std::vector<std::string> Split(const std::string& s, char separator);
// Whether s is well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool IsValidUtf8(const std::string& s);
// The byte offset of the first byte that is not part of valid UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF), or s.size().
size_t ValidUtf8Prefix(const std::string& s);

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);
// printf-style "%d" of a 32-bit value.
std::string Decimal(long long value);
// The text as it may stand inside a one-line message: a backslash and every
// control byte (below 0x20, and 0x7F) written as an escape ("\\", "\n",
// "\r", "\t", else "\xHH"); every other byte as it is.
std::string EscapedForLine(const std::string& s);
// "4,200": the count with its thousands grouped by commas.
std::string GroupedDecimal(unsigned long long value);

} // namespace text
