/*
 * Trims, upper-cases and formats text by fixed ASCII rules that do not depend on the locale.
 */
#include "TextUtil.h"

namespace text {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string TrimLeft(const std::string& s)
{
    std::string::size_type b = 0;
    // For text that is all white space b stops at the size, where substr still gives an empty
    // string.
    while (b < s.size() && IsWhiteSpace(s[b]))
        ++b;
    return s.substr(b);
}

std::string TrimRight(const std::string& s)
{
    std::string::size_type e = s.size();
    while (e > 0 && IsWhiteSpace(s[e - 1]))
        --e;
    return s.substr(0, e);
}

std::string Trim(const std::string& s)
{
    return TrimLeft(TrimRight(s));
}

std::string ToUpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Decimal(long long value)
{
    return std::to_string(value);
}

} // namespace text
