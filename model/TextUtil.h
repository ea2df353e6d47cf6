#pragma once
// Small text helpers shared by the core.

#include <string>

namespace text {

// Space, tab, line feed, vertical tab, form feed, carriage return.
bool IsWhiteSpace(char c);
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string ToUpperAscii(std::string s);
// printf-style "%d" of a 32-bit value.
std::string Decimal(long long value);

} // namespace text
