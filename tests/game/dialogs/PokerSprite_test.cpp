/*
 * Tests a two-faced card whose open() turns the back away during the first half of the given time
 * and the front in during the second. The tests step whole frames of 1/60 s and read
 * getOrbitSquash(), the cosine of the turn: 1 is flat to the viewer, 0 is edge-on.
 */
#include "dialogs/PokerSprite.h"

#include "stage/Action.h"
#include "support/GameFixture.h"

namespace {

class PokerSpriteTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = stage::Scene::create();
        card_ = PokerSprite::create("K_little1.png", "K_little3.png");
        ASSERT_NE(card_, nullptr);
        scene_->addChild(card_);
        run(scene_);
    }

    stage::Ptr<stage::Scene> scene_;
    stage::Ptr<PokerSprite> card_;
};

TEST_F(PokerSpriteTest, ANewCardShowsItsBackSizedToTheBack) {
    auto* back = card_->getBack();
    auto* front = card_->getFront();
    EXPECT_EQ(card_->getContentSize(), back->getContentSize());
    const stage::Vec2 centre{back->getContentSize().width / 2, back->getContentSize().height / 2};
    EXPECT_EQ(back->getPosition(), centre);
    EXPECT_EQ(front->getPosition(), centre);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(front->isVisible());
}

TEST_F(PokerSpriteTest, ACardNeedsBothFaces) {
    EXPECT_EQ(PokerSprite::create(stage::Sprite::create("K_little1.png"), nullptr), nullptr);
    EXPECT_EQ(PokerSprite::create(nullptr, stage::Sprite::create("K_little3.png")), nullptr);
    // An image that cannot be found counts as a missing face, so create() returns null instead of
    // a half-built card.
    EXPECT_EQ(PokerSprite::create("K_little1.png", "no-such-card.png"), nullptr);
}

TEST_F(PokerSpriteTest, OpeningTurnsTheBackAwayThenTheFrontInAtTheHalfWayPoint) {
    card_->open(1.0f);
    auto* back = card_->getBack();
    auto* front = card_->getFront();
    // 29 frames are 0.483 s of the 0.5 s half turn, so the back stands at 87 degrees, and cos 87
    // is about 0.052.
    frames(29);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(front->isVisible());
    EXPECT_GT(back->getOrbitSquash(), 0.0f);
    EXPECT_LT(back->getOrbitSquash(), 0.1f);
    frames(1);  // 0.5 s: both faces edge-on, the front takes over in the same frame
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(front->isVisible());
    EXPECT_FLOAT_EQ(back->getOrbitSquash(), 0.0f);
    EXPECT_FLOAT_EQ(front->getOrbitSquash(), 0.0f);
    frames(15);
    // 0.25 s into the front's half, so it has 45 degrees left to turn.
    EXPECT_NEAR(front->getOrbitSquash(), std::cos(45.0 * M_PI / 180), 1e-4);
    frames(15);  // 1.0 s: face up
    EXPECT_FLOAT_EQ(front->getOrbitSquash(), 1.0f);
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());
    frames(30);
    EXPECT_FLOAT_EQ(front->getOrbitSquash(), 1.0f);
}

TEST_F(PokerSpriteTest, OpeningAgainStartsTheTurnOver) {
    card_->open(1.0f);
    // 40 frames are 0.67 s, past the half-way point, so the front is showing when the second
    // open() has to bring the back up again.
    frames(40);
    card_->open(1.0f);
    frames(1);
    EXPECT_TRUE(card_->getBack()->isVisible());
    EXPECT_FALSE(card_->getFront()->isVisible());
    frames(59);
    EXPECT_TRUE(card_->getFront()->isVisible());
    EXPECT_FLOAT_EQ(card_->getFront()->getOrbitSquash(), 1.0f);
}

TEST_F(PokerSpriteTest, ACardWithoutFacesLogsAndDoesNotTurn) {
    // Made without create(), which would refuse it, so neither face is set.
    auto bare = stage::makeRef<PokerSprite>();
    scene_->addChild(bare);
    stage::Log::clear();
    bare->open(1.0f);
    // The words are joined by no-break spaces, so a search with ordinary spaces would not match.
    EXPECT_EQ(logCount("[ERROR]\u00a0PokerSprite\u00a0front\u00a0or\u00a0back\u00a0not\u00a0init."), 1);
    EXPECT_EQ(bare->getNumberOfRunningActions(), 0u);
}

TEST_F(PokerSpriteTest, TheSelectionMarkSitsAtTheCentreOfTheFront) {
    auto mark = stage::Sprite::create("Icon_duihao.png");
    card_->ShowSelect(mark);
    auto* front = card_->getFront();
    EXPECT_EQ(mark->getParent(), front);
    // The mark is a child of the front, so its position is measured inside the front and not on
    // the card.
    EXPECT_EQ(mark->getPosition(),
              stage::Vec2(front->getContentSize().width / 2, front->getContentSize().height / 2));
}

}  // namespace
