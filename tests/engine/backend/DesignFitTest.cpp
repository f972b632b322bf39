/*
 * Checks how an output size becomes the pixel rectangle that holds the design area, and what the
 * director learns from it. The first test calls the static fit directly with sizes and policies.
 * The second keeps one DesignFit across several update calls, because its return value and the
 * mapping depend on what was fitted before.
 */
#include <gtest/gtest.h>

#include "engine/backend/DesignFit.h"
#include "support/EngineTest.h"

using engine::DesignFit;
using engine::PixelRect;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

namespace {

TEST(DesignFit, LetterboxesOnlyWhenThePolicyWouldCutTheDesignArea) {
    struct Case {
        int w, h;
        ResolutionPolicy policy;
        PixelRect expected;
    };
    const Size design(720, 1280);
    // At 1536x2048 under FixedWidth, filling the width would cut the height, so the scale is 2048
    // / 1280 = 1.6, the width 720 * 1.6 = 1152 and each bar (1536 - 1152) / 2 = 192. For 1280x720
    // the bar of 437.5 is rounded down to 437. A zero width comes back as it is.
    const Case cases[] = {
        {720, 1280, ResolutionPolicy::FixedWidth, {0, 0, 720, 1280}},
        {1080, 2340, ResolutionPolicy::FixedWidth, {0, 0, 1080, 2340}},   // taller phone: more scene
        {1536, 2048, ResolutionPolicy::FixedHeight, {0, 0, 1536, 2048}},  // 4:3: side bars in the game
        {1536, 2048, ResolutionPolicy::FixedWidth, {192, 0, 1152, 2048}},
        {1280, 720, ResolutionPolicy::FixedWidth, {437, 0, 405, 720}},
        {720, 1600, ResolutionPolicy::FixedHeight, {0, 160, 720, 1280}},
        {0, 1280, ResolutionPolicy::FixedWidth, {0, 0, 0, 1280}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesignFit::fit(c.w, c.h, design, c.policy), c.expected) << c.w << "x" << c.h;
    }
}

class DesignFitDirector : public EngineTest {};

TEST_F(DesignFitDirector, UpdateGivesTheDirectorTheFittedFrameAndMapsPixelsToPoints) {
    director().setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    DesignFit fit;
    EXPECT_TRUE(fit.update(director(), 1536, 2048));
    EXPECT_EQ(director().getFrameSize(), Size(1152, 2048));
    EXPECT_FLOAT_EQ(fit.pixelsPerPoint(), 1.6f);
    // The 192 pixel bar is taken off and y turned upright, so the bottom row 2048 is design y 0.
    // The centre gives (768 - 192) / 1.6 = 360.
    EXPECT_TRUE(fit.outputToDesign(Vec2(192, 2048)).fuzzyEquals(Vec2(0, 0), 1e-3f));
    EXPECT_TRUE(fit.outputToDesign(Vec2(768, 1024)).fuzzyEquals(Vec2(360, 640), 1e-3f));
    EXPECT_FALSE(fit.update(director(), 1536, 2048));

    // A minimised window reports no size: the last fit stays.
    EXPECT_FALSE(fit.update(director(), 0, 0));
    EXPECT_EQ(director().getFrameSize(), Size(1152, 2048));

    director().setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedHeight);
    // The output size is that of the last good fit, so the changed policy alone must make update
    // report a change.
    EXPECT_TRUE(fit.update(director(), 1536, 2048));
    EXPECT_EQ(director().getFrameSize(), Size(1536, 2048));
    EXPECT_EQ(director().getWinSize(), Size(960, 1280));
}

}  // namespace
