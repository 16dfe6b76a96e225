/*
 * Sets the environment variable to different words and checks the answer read from it, down to no
 * answer when it is unset.
 */
#include "platform/os/animation_preference.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(AnimationPreference, EnvironmentOverridesTheDesktop)
{
    struct Case {
        const char* value;
        std::optional<bool> disabled;
    };
    // " FALSE " shows that case and surrounding spaces do not matter. An unknown or empty word
    // gives nullopt, which is no answer, and not a default of on or off.
    for (const Case& c : std::vector<Case>{{"off", true},
                                           {"0", true},
                                           {" FALSE ", true},
                                           {"on", false},
                                           {"1", false},
                                           {"true", false},
                                           {"maybe", std::nullopt},
                                           {"", std::nullopt}}) {
        qputenv("MEROVIN_ANIMATIONS", c.value);
        EXPECT_EQ(animationsDisabledByEnvironment(), c.disabled) << c.value;
    }
    qunsetenv("MEROVIN_ANIMATIONS");
    EXPECT_FALSE(animationsDisabledByEnvironment().has_value());
}

} // namespace
} // namespace merovin
