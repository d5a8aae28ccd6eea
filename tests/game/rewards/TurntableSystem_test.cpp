/*
 * Opens a real wheel on a test scene, taps its start/claim toggle and its close button, and checks
 * the light, the goods and the stored daily count. A run goes from seeding the draw to opening the
 * wheel, pressing once to spin, stepping frames until the light stops, and pressing again to
 * claim. The goods are granted at the first press, so tests that measure a gain read the balance
 * before it. The fixture keeps its own reference to the wheel, which lets a test inspect it after
 * it has left the scene.
 */
#include "rewards/TurntableSystem.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "app/SceneFactory.h"
#include "stage/Log.h"
#include "support/RewardsFixture.h"

namespace {

class TurntableSystemTest : public RewardsTest {
  protected:
    // Puts a new wheel on the scene and runs frames before handing it out. The raw pointer stays
    // valid only until the next call replaces wheel_.
    TurntableSystem* open() {
        wheel_ = TurntableSystem::create();
        EXPECT_NE(wheel_, nullptr);
        scene_->addChild(wheel_);
        frames();
        return wheel_.get();
    }

    // Presses the start/claim toggle as the player does.
    void press() {
        auto* toggle = toggleOf(wheel_.get());
        ASSERT_NE(toggle, nullptr);
        tap(centreOf(toggle));
    }

    // Asks for the parent because wheel_ still holds the wheel after it closes, so a null check
    // alone would not tell open from closed.
    bool isOpen() const { return wheel_ && wheel_->getParent() == scene_.get(); }

    stage::Node* background() const { return wheel_->getChildByTag(TurntableSystem::kBackgroundTag); }

    stage::Ptr<TurntableSystem> wheel_;
};

TEST_F(TurntableSystemTest, TheTwelveCellsFormAClosedRingClockwiseFromTheTopLeft) {
    open();
    const std::vector<int32_t> ring = GlobalInfo::getInstance()->get_gizilist();
    EXPECT_EQ(ring, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}));
    ASSERT_EQ(ring.size(), 12u);
    // Unit steps with y pointing up, indexed by direction: 0 right, 1 down, 2 left, 3 up.
    const stage::Vec2 step[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    // Moves along the ring: right along the top, down the right, left along the bottom, up the left.
    const int direction[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    // The modulo closes the ring. At i = 3 the light goes from box 3 down to box 4, and at i = 11
    // the next index is 12 % 12 = 0, so box 13 must lie directly below box 0.
    for (size_t i = 0; i < ring.size(); ++i) {
        auto* cell = background()->getChildByTag(ring[i]);
        auto* next = background()->getChildByTag(ring[(i + 1) % ring.size()]);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(next, nullptr);
        const float side = cell->getContentSize().width;
        const stage::Vec2 d = next->getPosition() - cell->getPosition();
        SCOPED_TRACE("after box " + std::to_string(ring[i]));
        // Neighbours must be one cell width apart along one axis and level on the other, give or
        // take 4 units.
        EXPECT_NEAR(d.x, step[direction[i]].x * side, 4);
        EXPECT_NEAR(d.y, step[direction[i]].y * side, 4);
    }
    EXPECT_EQ(litBoxes(wheel_.get()), std::vector<int>{0}) << "the light waits on the first cell";
}

TEST_F(TurntableSystemTest, EachCellShowsItsPrizeInsideTheScreen) {
    open();
    const auto visible = director_->getVisibleSize();
    for (const auto& prize : kWheelPrizes) {
        auto* cell = background()->getChildByTag(prize.boxId);
        ASSERT_NE(cell, nullptr);
        std::vector<std::string> images;
        for (const auto& part : cell->getChildren())
            images.push_back(dynamic_cast<stage::Sprite*>(part.get())->getTextureFile());
        // Order counts here: the icon is the first child and the amount the second, with no
        // further children.
        EXPECT_EQ(images, (std::vector<std::string>{prize.icon, prize.amount}));
        const auto box = cell->getBoundingBox();
        // The bounding box is in the coordinates of the cell's parent, so the background converts
        // it, not the cell.
        const auto low = background()->convertToWorldSpace({box.getMinX(), box.getMinY()});
        const auto high = background()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        EXPECT_GE(low.x, 0);
        EXPECT_GE(low.y, 0);
        EXPECT_LE(high.x, visible.width);
        EXPECT_LE(high.y, visible.height);
    }
    auto* close = findDeep(wheel_.get(), "Button_close");
    ASSERT_NE(close, nullptr);
    EXPECT_LE(close->convertToWorldSpace({close->getContentSize().width, 0}).x, visible.width);
}

// The world box of a node, corners through its own transform.
stage::Rect worldBox(const stage::Node* node) {
    // Taking the minimum and the absolute difference keeps the size positive even if a transform
    // mirrors the node and swaps its corners.
    const auto size = node->getContentSize();
    const auto low = node->convertToWorldSpace({0, 0});
    const auto high = node->convertToWorldSpace({size.width, size.height});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
            std::fabs(high.y - low.y)};
}

TEST_F(TurntableSystemTest, TheSpinButtonSitsInsideTheRingTouchingNoCell) {
    open();
    auto* toggle = toggleOf(wheel_.get());
    ASSERT_NE(toggle, nullptr);
    const stage::Rect spin = worldBox(toggle->getParent()->getParent());  // the button behind the toggle
    // Inside the wheel's frame, so it covers nothing below the wheel (the player id, the prop bar).
    const stage::Rect frame = worldBox(background());
    EXPECT_GT(spin.getMinY(), frame.getMinY());
    for (const auto& prize : kWheelPrizes) {
        const stage::Rect cell = worldBox(background()->getChildByTag(prize.boxId));
        // Two boxes are apart if a gap separates them on either axis. Shared edges count as apart
        // because the comparisons allow equality.
        const bool apart = spin.getMaxX() <= cell.getMinX() || cell.getMaxX() <= spin.getMinX() ||
                           spin.getMaxY() <= cell.getMinY() || cell.getMaxY() <= spin.getMinY();
        EXPECT_TRUE(apart) << "the button covers cell " << prize.boxId;
    }
}

TEST_F(TurntableSystemTest, TheLightStopsOnTheGrantedPrizeAfterALapAndThePrizeIndex) {
    for (int prize : {0, 1, 6, 9, 10, 11}) {
        SCOPED_TRACE("prize " + std::to_string(prize));
        // Each pass uses up the day's spin, so the count goes back to 0 or the next press would be
        // refused.
        settings().setIntegerForKey("DaZhuanPanUseNum", 0);
        seedForPrize(prize);
        open();
        const Goods before = goods();
        press();
        EXPECT_EQ(wheel_->getPrizeIndex(), prize);
        // One full lap of 12 plus the prize index. Prize 10 takes 22 steps, and 22 % 12 = 10 is
        // the ring position of box 12, where that prize lies.
        EXPECT_EQ(wheel_->getTargetSteps(), prize + 12);
        Goods expected;
        // The conditional chain selects a field of expected, not a value, so the assignment after
        // it writes the count into the one field that matches the prize kind.
        const auto& p = kWheelPrizes[prize];
        (p.kind == WheelPrize::Gems        ? expected.gems
         : p.kind == WheelPrize::Bombs     ? expected.bombs
         : p.kind == WheelPrize::OneColour ? expected.oneColour
                                           : expected.allColour) = p.count;
        EXPECT_EQ(goods() - before, expected) << "granted as the spin starts";
        EXPECT_EQ(settings().getIntegerForKey("DaZhuanPanUseNum"), 1);
        ASSERT_TRUE(spinToTheEnd(wheel_.get()));
        EXPECT_EQ(wheel_->getStepCount(), prize + 12);
        EXPECT_EQ(litBoxes(wheel_.get()), std::vector<int>{p.boxId});
        EXPECT_EQ(goods() - before, expected) << "the animation grants nothing more";
        auto* shown = dynamic_cast<stage::Sprite*>(wheel_->getChildByTag(TurntableSystem::kRewardTag));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getTextureFile(), p.icon);
        EXPECT_NE(wheel_->getChildByTag(TurntableSystem::kGlowTag), nullptr);
        EXPECT_EQ(toggleOf(wheel_.get())->getSelectedIndex(), 1u) << "the button now claims";
        EXPECT_TRUE(toggleOf(wheel_.get())->isVisible());
        // Clears the finished wheel away so that the next prize starts on an empty scene.
        scene_->removeAllChildren();
    }
}

TEST_F(TurntableSystemTest, TheLightMovesEveryTenthOfASecondAndSlowsOverItsLastFiveSteps) {
    seedForPrize(0);
    open();
    // Drops the lines logged while opening, leaving only those of the spin to be parsed.
    stage::Log::clear();
    press();
    ASSERT_TRUE(spinToTheEnd(wheel_.get()));
    std::vector<float> delays;
    for (const auto& line : stage::Log::lines()) {
        float elapsed = 0;
        int times = 0;
        // Only lines that yield both numbers count, which skips unrelated log output.
        if (std::sscanf(line.c_str(), "------%f----times=%d-", &elapsed, &times) == 2)
            delays.push_back(elapsed);
    }
    // Prize 0 has a target of 12 steps and logs thirteen delays: eight of 0.1 s, then 0.2 to 0.6
    // s, about 2.8 s in all.
    const std::vector<float> expected = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
                                         0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    ASSERT_EQ(delays.size(), expected.size());
    for (size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], expected[i], 0.02) << "step " << i;
}

TEST_F(TurntableSystemTest, TheSameSeedGivesTheSameSpins) {
    auto prizes = [this] {
        // Seeding before the wheel opens means that any draw made during opening is repeated as
        // well.
        director_->random().seed(77);
        std::vector<int> out;
        open();
        for (int i = 0; i < 40; ++i) {
            // Draws directly instead of pressing, so forty results need neither taps nor a wait
            // for the light.
            wheel_->getRandomNum();
            out.push_back(wheel_->getPrizeIndex());
        }
        scene_->removeAllChildren();
        return out;
    };
    const auto first = prizes();
    EXPECT_EQ(prizes(), first);
    // Guards against a draw that repeats merely because it barely varies: forty draws must give at
    // least six different prizes.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 5u);
}

TEST_F(TurntableSystemTest, ASecondSpinOnTheSameDayIsRefusedAndClosesTheWheel) {
    // A stored count of 1 marks the spin as used before the wheel opens. The press must then close
    // it with goods and count unchanged.
    settings().setIntegerForKey("DaZhuanPanUseNum", 1);
    open();
    const Goods before = goods();
    press();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(goods(), before);
    EXPECT_EQ(settings().getIntegerForKey("DaZhuanPanUseNum"), 1);
}

TEST_F(TurntableSystemTest, AClaimBeforeTheLightStopsChangesNothing) {
    seedForPrize(4);
    open();
    press();
    // Read after the grant, so the comparison at the end shows that neither the early claim nor
    // the rest of the spin adds goods.
    const Goods afterStart = goods();
    frames(30);
    auto* toggle = toggleOf(wheel_.get());
    toggle->activate();  // the button is hidden while the light runs; reach it anyway
    // The index must still be 1 after the early activation, or the later claim would start from
    // the wrong face of the toggle.
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_TRUE(isOpen());
    ASSERT_TRUE(spinToTheEnd(wheel_.get()));
    EXPECT_EQ(goods(), afterStart);
    EXPECT_EQ(settings().getIntegerForKey("DaZhuanPanUseNum"), 1);
}

TEST_F(TurntableSystemTest, ClaimingClosesTheWheelAndKeepsThePrize) {
    seedForPrize(2);
    open();
    const Goods before = goods();
    press();
    ASSERT_TRUE(spinToTheEnd(wheel_.get()));
    // The same toggle now claims: the first press started the spin, this one closes the wheel.
    press();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(goods() - before, (Goods{5, 0, 0, 0}));
}

TEST_F(TurntableSystemTest, ClosingMidSpinKeepsThePrizeAndStopsTheLight) {
    seedForPrize(8);
    open();
    const Goods before = goods();
    press();
    // Prize 8 needs 20 steps, so the light is still on its way when the wheel closes.
    frames(40);
    stage::Log::clear();
    ASSERT_TRUE(tapIn(wheel_.get(), "Button_close"));
    EXPECT_FALSE(isOpen());
    // The detached wheel is still readable through wheel_. Its lit box is noted, then 300 more
    // frames must not move it.
    const auto lit = litBoxes(wheel_.get());
    frames(300);
    EXPECT_EQ(litBoxes(wheel_.get()), lit);
    EXPECT_FALSE(wheel_->isFinished());
    EXPECT_EQ(goods() - before, (Goods{50, 0, 0, 0}));
}

TEST_F(TurntableSystemTest, LeavingOffersTheBigPackOnTheRunningScene) {
    // Serves only as a reference for the type name and never joins the scene. It may be null, in
    // which case leaving must add nothing.
    auto pack = SceneFactory::createLayer(LayerTag::DaLibao);
    for (const char* how : {"close", "claim"}) {
        SCOPED_TRACE(how);
        settings().setIntegerForKey("DaZhuanPanUseNum", 0);
        open();
        if (std::string(how) == "close") {
            ASSERT_TRUE(tapIn(wheel_.get(), "Button_close"));
        } else {
            press();
            ASSERT_TRUE(spinToTheEnd(wheel_.get()));
            press();
        }
        EXPECT_FALSE(isOpen());
        if (!pack) {
            EXPECT_EQ(scene_->getChildrenCount(), 0u) << "no pack in this build, and nothing in its place";
            continue;
        }
        ASSERT_EQ(scene_->getChildrenCount(), 1u);
        EXPECT_EQ(scene_->getChildren().front()->typeName(), pack->typeName());
        // Removes the offered pack, so the count of one child holds again on the next pass.
        scene_->removeAllChildren();
    }
}

}  // namespace
