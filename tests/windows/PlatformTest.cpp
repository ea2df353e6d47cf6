// The Win32 side of the platform layer, under Wine: settings in the
// registry, UTF-8 names, the name patterns.

#include "Files.h"
#include "GeneratorTestSupport.h"
#include "NamePattern.h"
#include "Settings.h"
#include "Win32SettingsStore.h"

#include <gtest/gtest.h>

namespace {

TEST(Placeholder, Runs)
{
    EXPECT_TRUE(platform::MatchesNamePattern("abc", "a*"));
}

} // namespace
