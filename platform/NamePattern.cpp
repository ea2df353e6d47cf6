#include "NamePattern.h"

#include <cctype>
#include <cstring>

#ifndef _WIN32
#include <fnmatch.h>
#endif

namespace platform {

namespace {

bool InClass(const std::string& name, unsigned char c)
{
    static const struct {
        const char* name;
        int (*test)(int);
    } kClasses[] = {
        {"alnum", isalnum}, {"alpha", isalpha}, {"blank", isblank}, {"cntrl", iscntrl},
        {"digit", isdigit}, {"graph", isgraph}, {"lower", islower}, {"print", isprint},
        {"punct", ispunct}, {"space", isspace}, {"upper", isupper}, {"xdigit", isxdigit},
    };
    for (const auto& k : kClasses)
        if (name == k.name)
            return k.test(c) != 0;
    return false;
}

// The bracket expression starting at pattern[at] == '[' against c: false
// when it does not close (the "[" is then an ordinary character); else
// matched tells whether c is in the set and end is the index after "]".
bool MatchBracket(const std::string& pattern, size_t at, unsigned char c, bool& matched,
                  size_t& end)
{
    size_t i = at + 1;
    bool negate = false;
    if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    while (i < pattern.size()) {
        if (pattern[i] == ']' && !first) {
            matched = found != negate;
            end = i + 1;
            return true;
        }
        first = false;
        if (pattern.compare(i, 2, "[:") == 0) {
            const size_t close = pattern.find(":]", i + 2);
            if (close != std::string::npos) {
                found = found || InClass(pattern.substr(i + 2, close - i - 2), c);
                i = close + 2;
                continue;
            }
        }
        unsigned char low = static_cast<unsigned char>(pattern[i]);
        if (low == '\\' && i + 1 < pattern.size())
            low = static_cast<unsigned char>(pattern[++i]);
        ++i;
        unsigned char high = low;
        if (i + 1 < pattern.size() && pattern[i] == '-' && pattern[i + 1] != ']') {
            high = static_cast<unsigned char>(pattern[i + 1]);
            i += 2;
            if (high == '\\' && i < pattern.size())
                high = static_cast<unsigned char>(pattern[i++]);
        }
        if (low <= c && c <= high)
            found = true;
    }
    return false;
}

// The length of the pattern element at p that matches the one character c,
// or 0 when it does not match c.
size_t MatchOne(const std::string& pattern, size_t p, char c)
{
    const char pc = pattern[p];
    if (pc == '?')
        return 1;
    if (pc == '[') {
        bool matched = false;
        size_t end = 0;
        if (MatchBracket(pattern, p, static_cast<unsigned char>(c), matched, end))
            return matched ? end - p : 0;
        return c == '[' ? 1 : 0;
    }
    if (pc == '\\')
        return p + 1 < pattern.size() && pattern[p + 1] == c ? 2 : 0;
    return pc == c ? 1 : 0;
}

} // namespace

bool MatchesGlob(const std::string& name, const std::string& pattern)
{
    // After a mismatch only the latest "*" takes one more character: an
    // earlier "*" taking more can never help, as the later one can take it.
    size_t n = 0;
    size_t p = 0;
    size_t starP = std::string::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        const size_t length = p < pattern.size() ? MatchOne(pattern, p, name[n]) : 0;
        if (length > 0) {
            p += length;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
bool MatchesNamePattern(const std::string& name, const std::string& pattern)
{
#ifdef _WIN32
    return MatchesGlob(name, pattern);
#else
    return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
#endif
}

} // namespace platform
