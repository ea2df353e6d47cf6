#include "TextUtil.h"

#include <gtest/gtest.h>

#include <climits>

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
