/*
 * Checks affine transforms and rectangles against known results, with a tolerance where rotation
 * or inversion may round.
 */
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(Geometry, ClockwiseRotationInYUpSpace) {
    auto r = AffineTransform::rotationDegrees(90);
    EXPECT_TRUE(r.apply({1, 0}).fuzzyEquals({0, -1}, 1e-5f));
    EXPECT_TRUE(r.apply({0, 1}).fuzzyEquals({1, 0}, 1e-5f));
}

TEST(Geometry, ConcatAppliesRightOperandFirstAndInverts) {
    // Scaling comes first: (1, 1) becomes (2, 3), then (12, 23); the other order would give (22,
    // 63).
    auto t = AffineTransform::translation(10, 20).concat(AffineTransform::scaling(2, 3));
    EXPECT_EQ(t.apply({1, 1}), Vec2(12, 23));
    EXPECT_TRUE(t.inverted().apply({12, 23}).fuzzyEquals({1, 1}, 1e-5f));
}

TEST(Geometry, RectContainsItsEdgesAndBoundsATransformedRect) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    Rect b = AffineTransform::rotationDegrees(45).applyToRect(r);
    // Each side spans 10 * cos 45° + 10 * sin 45° = 14.1421.
    EXPECT_NEAR(b.size.width, 14.1421f, 1e-3f);
    EXPECT_NEAR(b.size.height, 14.1421f, 1e-3f);
}
