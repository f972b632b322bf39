/*
 * Looks up each listed curve by name and samples it, checking the end points, the clamping outside
 * 0 to 1 and, except for BackOut, that the value never falls.
 */
#include <gtest/gtest.h>

#include "engine/base/Easing.h"

using engine::Easing;

TEST(Easing, EveryCurveRunsFromZeroToOneAndIsNamed) {
    const char* names[] = {"linear",   "step",       "quadIn", "quadOut", "quadInOut", "cubicIn",
                           "cubicOut", "cubicInOut", "sineIn", "sineOut", "sineInOut", "backOut"};
    for (const char* name : names) {
        Easing easing;
        ASSERT_TRUE(engine::easingFromName(name, easing)) << name;
        EXPECT_NEAR(engine::ease(easing, 0), 0, 1e-6) << name;
        EXPECT_NEAR(engine::ease(easing, 1), 1, 1e-6) << name;
        EXPECT_EQ(engine::ease(easing, -3), 0) << name;
        EXPECT_EQ(engine::ease(easing, 7), 1) << name;
        // BackOut rises above 1 before it settles, as the check at 0.8 below expects, so it would
        // fail the never-falling test.
        if (easing == Easing::BackOut) continue;
        float last = 0;
        for (float t = 0.1f; t < 1; t += 0.1f) {
            const float v = engine::ease(easing, t);
            EXPECT_GE(v, last) << name << " at " << t;
            last = v;
        }
    }
    Easing easing;
    EXPECT_FALSE(engine::easingFromName("Linear", easing));
    // 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_NEAR(engine::ease(Easing::QuadOut, 0.5f), 0.75f, 1e-6);
    EXPECT_NEAR(engine::ease(Easing::SineInOut, 0.5f), 0.5f, 1e-6);
    EXPECT_EQ(engine::ease(Easing::Step, 0.99f), 0);
    EXPECT_GT(engine::ease(Easing::BackOut, 0.8f), 1);
}
