// The node tree drawn through the rasteriser: the engine's transforms and the pixels agree.
#include <gtest/gtest.h>

#include <memory>

#include "Fixtures.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/sdl/Offscreen.h"

namespace {

// Draws the director's current tree on a new 64 × 64 canvas and reads one pixel back. Design and
// canvas have the same size, so one design unit is one pixel, but rows count from the top: design
// y 37 is row 64 - 37 = 27. Because the canvas is new on each call, nothing of an earlier rotation
// can be left in the result.
stage::Color4B drawn(stage::Director& director, int x, int y) {
    stage::DrawList list;
    director.collectDrawList(list);
    stage::sdl::Offscreen canvas(64, 64);
    canvas.render(list, {64, 64});
    return canvas.pixel(x, y);
}

bool reddish(stage::Color4B c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}

}  // namespace

TEST(NodeTree, ASpriteTurnsClockwiseAboutItsAnchor) {
    stage::Director director(std::make_unique<stage::headless::HeadlessBackend>(stage::Size{64, 64}));
    auto scene = stage::Scene::create();
    auto sprite = stage::Sprite::create(fixtures::quadrants());
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setScale(5);  // 20 × 20 design units
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    director.runWithScene(scene);

    // Upright, red is the top-left quadrant: design (27, 37) is pixel (27, 27).
    EXPECT_TRUE(reddish(drawn(director, 27, 27)));
    struct Case {
        float degrees;
        int x, y;  // pixel where the red quadrant goes
    };
    // The red quadrant's centre lies 5 pixels left of and 5 above the anchor at (32, 32). At 90
    // degrees it goes to the right and above, (37, 27); at 45 it stands straight above, 5 × √2 or
    // about 7 pixels up, near row 25.
    for (Case c : {Case{90, 37, 27}, Case{180, 37, 37}, Case{270, 27, 37}, Case{45, 32, 24}}) {
        sprite->setRotation(c.degrees);
        EXPECT_TRUE(reddish(drawn(director, c.x, c.y))) << c.degrees;
    }
}

TEST(NodeTree, HalfOpaqueParentsFadeTheirChildren) {
    stage::Director director(std::make_unique<stage::headless::HeadlessBackend>(stage::Size{64, 64}));
    auto scene = stage::Scene::create();
    auto parent = stage::Node::create();
    parent->setOpacity(128);
    auto sprite = stage::Sprite::create(fixtures::white());
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(16);
    parent->addChild(sprite);
    scene->addChild(parent);
    director.runWithScene(scene);
    // Pixel (10, 54) is design (10, 10), inside the sprite. The test sets opacity on the parent
    // alone, so white over the black canvas comes out near 128.
    stage::Color4B c = drawn(director, 10, 54);
    EXPECT_NEAR(c.r, 128, 3);
}
