/*
 * Checks that wiping fills a buffer or a string with zero bytes when the scope ends.
 */
#include "Wipe.h"

#include <gtest/gtest.h>

#include <string>

TEST(Wipe, OverwritesEveryByteOfABufferOrTextAsTheScopeEnds)
{
    char buffer[16];
    std::string(sizeof buffer, 's').copy(buffer, sizeof buffer);
    std::string secret = "PWD={correct horse}";
    const size_t length = secret.size();
    {
        const WipeOnExit wipeBuffer(buffer, sizeof buffer);
        const WipeOnExit wipeText(secret);
    }
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0'));
    // The text keeps its length here and holds only zeros, whereas WipeText below leaves it empty.
    EXPECT_EQ(secret, std::string(length, '\0'));

    std::string text = "PWD=x";
    WipeText(text);
    EXPECT_TRUE(text.empty());
}
