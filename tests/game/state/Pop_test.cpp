/*
 * Covers a single block, from its image and highlight to its click sound and its response to
 * touch. Blocks made alone test creation and the colour toggle, while a placed board tests taps,
 * which select the connected group of one colour and request a sound. The sound is checked through
 * the recording backend, so nothing has to be heard.
 */
#include "state/Pop.h"

#include "stage/Events.h"
#include "support/BoardLayerFixture.h"

using PopTest = BoardLayerTest;

namespace {

constexpr const char* kClick = "pop/sound/click.wav";

// row 3: 1 1 2 / row 2: 1 2 2 / row 1: 1 1 3
const std::vector<std::string> kBoard = {"112", "122", "113"};
// Rows are listed from the top, so tag 101 is the first digit of the last string. From there
// colour 1 reaches 102 on the right, 201 and 301 above, and 302 beside 301.
const std::vector<int> kGroupOf101 = {101, 102, 201, 301, 302};

}  // namespace

TEST_F(PopTest, IsMadeWithItsColourImageAndNoHighlight) {
    for (int colour = 1; colour <= 5; ++colour) {
        stage::Ptr<Pop> p = Pop::create(colour);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getColor(), colour);
        EXPECT_FALSE(p->getISClicked());
        EXPECT_EQ(p->getTextureFile(), Pop::imageOfColor(colour));
        EXPECT_EQ(p->getContentSize(), stage::Size(59, 59));
    }
    EXPECT_EQ(Pop::imageOfColor(2), "pop/images/bluk.png");
    // Colour 7 lies outside the 1 to 5 tried above and must still give a block, not null.
    stage::Ptr<Pop> odd = Pop::create(7);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getTextureFile(), "");
}

TEST_F(PopTest, ChangeColorAddsTheCentredHighlightThenRestoresTheColourImage) {
    stage::Ptr<Pop> p = Pop::create(3);
    p->change_color();
    auto* highlight = dynamic_cast<stage::Sprite*>(p->getChildByName("clickP"));
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(p->getISClicked());
    EXPECT_EQ(highlight->getTextureFile(), "pop/images/popY.png");
    EXPECT_EQ(highlight->getLocalZOrder(), 2);
    // Half of the 59 by 59 image, in the block's own coordinates.
    EXPECT_EQ(highlight->getPosition(), stage::Vec2(29.5f, 29.5f));

    // Changes the stored colour only. The block keeps the image of colour 3 until the second
    // toggle removes the highlight and loads that of colour 5.
    p->setColor(5);
    EXPECT_EQ(p->getTextureFile(), "pop/images/red.png");  // the image waits for the toggle
    p->change_color();
    EXPECT_FALSE(p->getISClicked());
    EXPECT_EQ(p->getChildByName("clickP"), nullptr);
    EXPECT_EQ(p->getTextureFile(), "pop/images/zi.png");
}

TEST_F(PopTest, DestructionIsLogged) {
    { Pop::create(1); }
    // The block above was held by nothing but a temporary, so it is already destroyed here.
    EXPECT_TRUE(logged("Pop ~Pop "));
}

TEST_F(PopTest, TapWithSoundOffIsSilentButWorks) {
    placeBoard(kBoard);
    GameData::isOffMusic = true;
    tap(101);
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(highlightedTags(), kGroupOf101);
}

TEST_F(PopTest, TapSoundPlaysOnceAtNormalPitchPanAndGain) {
    placeBoard(kBoard);
    // Block 103 has no neighbour of its colour, so the sound does not depend on a larger group.
    tap(103);
    const auto requests = backend_->recorder().takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(assetName(requests[0].file), kClick);
    EXPECT_FALSE(requests[0].loop);
    EXPECT_EQ(requests[0].pitch, 1.0f);
    EXPECT_EQ(requests[0].pan, 0.0f);
    EXPECT_EQ(requests[0].gain, 1.0f);
}

TEST_F(PopTest, TapDoesNotSwallowTheTouch) {
    placeBoard(kBoard);
    bool seen = false;
    auto below = stage::Node::create();
    board_->addChild(below, 0);
    auto listener = stage::EventListenerTouchOneByOne::create();
    // The assignment doubles as the return value: the listener notes the touch and claims it.
    listener->onTouchBegan = [&seen](stage::Touch*, stage::Event*) { return seen = true; };
    director_->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, below.get());
    tap(101);
    EXPECT_TRUE(seen);
}

TEST_F(PopTest, BlocksOffTheStageReceiveNoTouches) {
    placeBoard(kBoard);
    // Leaving the scene is the only change made, so it alone must be what silences the blocks.
    board_->removeFromParent(false);
    tap(101);
    EXPECT_TRUE(selectionTags().empty());
    EXPECT_TRUE(takeEffects().empty());
}
