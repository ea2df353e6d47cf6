// The --match rule: our own matcher against a table of cases, which on
// Linux is checked against the system's fnmatch as well, so the matcher
// that Windows uses keeps the rule that Linux has.

#include "NamePattern.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fnmatch.h>
#endif

namespace {

struct PatternCase {
    const char* pattern;
    const char* name;
    bool matches;
};

const PatternCase kCases[] = {
    {"*", "", true},
    {"*", "anything at all", true},
    {"", "", true},
    {"", "x", false},
    {"sp_*", "sp_orders", true},
    {"sp_*", "xsp_orders", false},
    {"*_get", "orders_get", true},
    {"*_get", "orders_get_all", false},
    {"*a*b*c", "xxaxxbxxbxxc", true},
    {"*a*b*c", "xxaxxbxxbxxcx", false},
    {"a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    {"???", "abc", true},
    {"???", "ab", false},
    {"?", "\xc3\xbc", false}, // bytes, not characters
    {"??", "\xc3\xbc", true},
    {"[abc]x", "bx", true},
    {"[abc]x", "dx", false},
    {"[!abc]x", "dx", true},
    {"[^abc]x", "ax", false},
    {"[a-c][0-9]", "b7", true},
    {"[a-c][0-9]", "d7", false},
    {"[]]", "]", true},
    {"[!]]", "]", false},
    {"[a-]", "-", true},
    {"[[:digit:]]*", "7up", true},
    {"[[:digit:]]*", "up", false},
    {"[[:upper:]_]*", "_x", true},
    {"[abc", "[abc", true}, // an unclosed set is itself
    {"[abc", "a", false},
    {"\\*", "*", true},
    {"\\*", "x", false},
    {"a\\", "a\\", false}, // a trailing escape matches nothing
    {"[\\]]", "]", true},
    {"*.*", "dbo.orders", true},
    {"*/x", "a/b/x", true}, // "/" is no separator here
    {"*", ".hidden", true},
    {"Orders", "orders", false}, // case counts
};

TEST(NamePattern, OurMatcherFollowsTheTable)
{
    for (const PatternCase& c : kCases) {
        EXPECT_EQ(platform::MatchesGlob(c.name, c.pattern), c.matches)
            << "pattern " << c.pattern << " name " << c.name;
        EXPECT_EQ(platform::MatchesNamePattern(c.name, c.pattern), c.matches)
            << "pattern " << c.pattern << " name " << c.name;
    }
}

#ifndef _WIN32
TEST(NamePattern, TheTableIsWhatFnmatchSays)
{
    for (const PatternCase& c : kCases)
        EXPECT_EQ(fnmatch(c.pattern, c.name, 0) == 0, c.matches)
            << "pattern " << c.pattern << " name " << c.name;
}
#endif

} // namespace
