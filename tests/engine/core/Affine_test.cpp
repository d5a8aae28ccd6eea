/*
 * Checks the order in which transforms combine, that an inverse undoes its transform or at least
 * stays finite, and which points a rectangle holds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stage/Types.h"

namespace stage {
namespace {

TEST(AffineTest, ConcatAppliesTheInnerTransformFirst) {
    const Affine scale{2, 0, 0, 2, 0, 0};
    const Affine move{1, 0, 0, 1, 10, 5};
    EXPECT_EQ(move.concat(scale).apply({1, 1}), Vec2(12, 7));
    // With the order swapped the point moves to (11, 6) first and then doubles to (22, 12).
    EXPECT_EQ(scale.concat(move).apply({1, 1}), Vec2(22, 12));
}

TEST(AffineTest, InverseUndoesTheTransform) {
    const Affine t{0.5f, -0.8f, 0.8f, 0.5f, 30, -12};
    const Vec2 p = t.inverse().apply(t.apply({7, -3}));
    EXPECT_NEAR(p.x, 7, 1e-4);
    EXPECT_NEAR(p.y, -3, 1e-4);
}

TEST(AffineTest, ADegenerateTransformHasAFiniteInverse) {
    // The determinant is 0 here, so a plain division by it would give infinities or NaN.
    const Vec2 p = Affine{0, 0, 0, 0, 5, 5}.inverse().apply({3, 4});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(RectTest, ContainsPointIncludesItsEdges) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 30}));
    EXPECT_FALSE(r.containsPoint({20, 19.99f}));
}

}  // namespace
}  // namespace stage
