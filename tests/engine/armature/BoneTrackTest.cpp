/*
 * Samples a four-key track at, between and outside its keys and compares position, opacity and
 * display with worked values. Position and opacity are eased from key to key, while the display
 * changes only on reaching a key.
 */
#include <gtest/gtest.h>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Easing.h"

using engine::BoneTrack;
using engine::Easing;
using engine::KeyFrame;

namespace {

KeyFrame key(int frame, float x, int display, Easing easing = Easing::Linear) {
    KeyFrame k;
    k.frame = frame;
    k.pose.position.x = x;
    // Tied to x so that one expected number checks both values: x 100 means opacity 155. Keep x
    // within 0 to 255.
    k.pose.opacity = 255 - x;
    k.display = display;
    k.easing = easing;
    return k;
}

TEST(BoneTrack, InterpolatesBetweenKeysWithTheEasingOfTheEarlierKey) {
    BoneTrack track;
    // The easing belongs to the span after its key: at 19.5 the QuadIn of key 10 gives 100 + 100 x
    // 0.95^2 = 190.25.
    track.keys = {key(2, 0, KeyFrame::kKeepDisplay), key(10, 100, 1, Easing::QuadIn),
                  key(20, 200, 0, Easing::Step), key(30, 250, 0)};
    struct Case {
        float frame, x;
        int display;
    } cases[] = {
        {0, 0, KeyFrame::kKeepDisplay},  // before the first key: its values
        {2, 0, KeyFrame::kKeepDisplay},
        {6, 50, KeyFrame::kKeepDisplay},
        {10, 100, 1},
        {15, 125, 1},  // quadIn: 100 + 100 x 0.5^2
        {19.5f, 190.25f, 1},
        {20, 200, 0},
        {25, 200, 0},  // step holds
        {30, 250, 0},
        {45, 250, 0},  // after the last key: its values
    };
    for (const Case& c : cases) {
        const engine::BonePose pose = track.poseAt(c.frame);
        EXPECT_NEAR(pose.position.x, c.x, 1e-3) << c.frame;
        EXPECT_NEAR(pose.opacity, 255 - c.x, 1e-3) << c.frame;
        EXPECT_EQ(track.displayAt(c.frame), c.display) << c.frame;
    }
}

}  // namespace
