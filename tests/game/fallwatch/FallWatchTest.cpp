/*
 * Checks the verdicts FallWatch gives for loose bubbles, one per bubble in the order of the list
 * passed to update. The watch keeps time per bubble from frame to frame, keyed by its address, and
 * drops a bubble that is left out of a call.
 */
#include <gtest/gtest.h>

#include "board/FallWatch.h"

namespace {

constexpr float kFrame = 1.0f / 60;
using Verdict = FallWatch::Verdict;

}  // namespace

TEST(FallWatchTest, ABubbleLyingStillOrJigglingForOneAndAHalfSecondsIsResting) {
    const struct {
        const char* name;
        float wobble;  // points, alternating each frame
        float drop;    // points a frame
        bool rests;
    } cases[] = {
        {"still", 0, 0, true},
        {"jiggling in its wedge", 15, 0, true},
        {"bouncing further", 17, 0, false},
        {"falling slowly", 0, 0.2f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FallWatch watch;
        int bubble = 0;
        int restingAt = -1;
        for (int frame = 0; frame < 180 && restingAt < 0; ++frame) {
            // Slow falling covers 0.2 * 90 = 18 points in a second and a half, enough to count as
            // movement.
            const engine::Vec2 at(300 + (frame % 2 ? c.wobble : 0), 300 - c.drop * frame);
            if (watch.update({{&bubble, at}}, kFrame)[0] == Verdict::Resting) restingAt = frame;
        }
        EXPECT_EQ(restingAt >= 0, c.rests);
        if (c.rests) {
            // 1.5 seconds at 60 frames a second is 90 frames; the margin of one absorbs float
            // rounding.
            EXPECT_NEAR(restingAt, 90, 1);
        }
    }
}

TEST(FallWatchTest, BelowTheFloorABubbleIsLostAndForgottenOnesStartOver) {
    FallWatch watch;
    int a = 0, b = 0;
    // 80 frames are about 1.33 seconds, just short of resting.
    for (int frame = 0; frame < 80; ++frame) watch.update({{&a, {100, 200}}, {&b, {400, 200}}}, kFrame);
    EXPECT_EQ(watch.update({{&a, {100, 200}}, {&b, {400, -65}}}, kFrame),
              (std::vector<Verdict>{Verdict::Falling, Verdict::Lost}));
    // `a` left the list for a frame (caught, say): its time starts again.
    watch.update({}, kFrame);
    // Without the restart these frames would take `a` past 90 and it would rest.
    for (int frame = 0; frame < 80; ++frame) {
        EXPECT_EQ(watch.update({{&a, {100, 200}}}, kFrame)[0], Verdict::Falling);
    }
    EXPECT_EQ(watch.update({{&b, {400, -63}}}, kFrame)[0], Verdict::Falling);
}
