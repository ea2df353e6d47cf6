#include "TextUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// Each group boundary, from no comma up to the largest count.
TEST(GroupedDecimal, CommasBetweenThousandsOnly)
{
    const std::pair<unsigned long long, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {42, "42"},
        {420, "420"},
        {999, "999"},
        {1000, "1,000"},
        {4200, "4,200"},
        {65536, "65,536"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {ULLONG_MAX, "18,446,744,073,709,551,615"},
    };
    for (const auto& [value, grouped] : cases)
        EXPECT_EQ(text::GroupedDecimal(value), grouped) << value;
}

// Empty pieces stand between separators and at the start, never after a
// separator at the end.
TEST(Split, PiecesBetweenSeparatorsWithoutATrailingEmptyOne)
{
    using Pieces = std::vector<std::string>;
    const std::pair<const char*, Pieces> cases[] = {
        {"", {}},    {"a", {"a"}},      {"a;b", {"a", "b"}},      {"a;", {"a"}},
        {";", {""}}, {";a", {"", "a"}}, {"a;;b", {"a", "", "b"}}, {"a;b;;", {"a", "b", ""}},
    };
    for (const auto& [textIn, pieces] : cases)
        EXPECT_EQ(text::Split(textIn, ';'), pieces) << textIn;
}

// Each boundary of the UTF-8 forms: the first and last value of each length,
// overlong forms, surrogates, beyond U+10FFFF, sequences cut short, stray
// continuation bytes, and the ISO 8859-1 bytes a driver hands over.
TEST(IsValidUtf8, AcceptsEveryWellFormedSequenceAndNothingElse)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"plain ascii \x7f", true},
        {"\xc2\x80", true},         // U+0080, first of two bytes
        {"\xdf\xbf", true},         // U+07FF, last of two bytes
        {"\xe0\xa0\x80", true},     // U+0800
        {"\xef\xbf\xbf", true},     // U+FFFF
        {"\xed\x9f\xbf", true},     // U+D7FF, just below the surrogates
        {"\xee\x80\x80", true},     // U+E000, just above them
        {"\xf0\x90\x80\x80", true}, // U+10000
        {"\xf4\x8f\xbf\xbf", true}, // U+10FFFF
        {"sp_\xc3\xbc"
         "ber",
         true}, // sp_über
        {"sp_\xfc"
         "ber",
         false},                     // sp_über in ISO 8859-1
        {"\x80", false},             // a continuation byte alone
        {"\x84\x80\x80\x80", false}, // a continuation byte leading three more
        {"a\xbf", false},
        {"\xc0\x80", false},         // overlong U+0000
        {"\xc1\xbf", false},         // overlong U+007F
        {"\xe0\x9f\xbf", false},     // overlong U+07FF
        {"\xf0\x8f\xbf\xbf", false}, // overlong U+FFFF
        {"\xed\xa0\x80", false},     // U+D800
        {"\xed\xbf\xbf", false},     // U+DFFF
        {"\xf4\x90\x80\x80", false}, // U+110000
        {"\xf5\x80\x80\x80", false}, // no lead byte beyond F4
        {"\xff", false},
        {"\xc3", false}, // cut short at the end
        {"\xe2\x82", false},
        {"\xf0\x9f\x98", false},
        {"\xc3(", false}, // a second byte that does not continue
        {"\xe2\x28\xa1", false},
        {"\xf0\x9f\x98\x28", false},
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(text::IsValidUtf8(bytes), valid) << ::testing::PrintToString(std::string(bytes));
}
