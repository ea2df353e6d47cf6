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
    EXPECT_EQ(secret, std::string(length, '\0'));

    // Emptying keeps the text's buffer: the secret's bytes must be gone
    // from it, not only out of reach of the string. (Long enough to live
    // on the heap rather than inside the string object.)
    std::string text = "PWD={a password too long to sit inside the string}";
    const size_t size = text.size();
    const char* const bytes = text.data();
    WipeText(text);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(text.data(), bytes) << "clear() kept the buffer";
    EXPECT_EQ(std::string(bytes, size), std::string(size, '\0'));
}
