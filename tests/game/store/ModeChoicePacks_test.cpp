// The packs opened from the mode choice: the one-time packs hide their buttons once bought, and the
// limited-time pack of a player short of the treasure fee starts the treasure mode.
#include "app/ChooseScene.h"
#include "app/GameControl.h"
#include "app/SceneFactory.h"
#include "store/ChooseceneXSLB.h"
#include "store/ShouChongLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

// Runs the mode choice as the current scene and opens packs by tapping its buttons, so each test
// covers the way from button to pack as well as the pack itself.
class ModeChoicePacksTest : public StoreTest {
  protected:
    // The visit is registered before the scene is created, because the scene decides about the
    // sign-in dialog from it. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        StoreTest::SetUp();
        // A later visit of the day: no sign-in dialog over the buttons.
        GameControl::getInstance()->IsFistLoadGameToday();
        choose_ = ChooseScene::create();
        ASSERT_NE(choose_, nullptr);
        director_->replaceScene(choose_);
        frames(2);
    }

    // Looks the button up afresh in the whole tree below the mode choice; the result is null if no
    // node has that name.
    stage::Node* button(const char* name) { return findDeep(choose_.get(), name); }

    // Opens a pack by tapping its button on the mode choice; returns it.
    stage::Ptr<BaseLibaoLayer> openFrom(const char* buttonName) {
        EXPECT_TRUE(tapIn(choose_.get(), buttonName)) << buttonName;
        frames();
        // Returns the first child that is a pack of whatever type, or null if the tap opened none,
        // so callers check the result before using it.
        for (const auto& child : choose_->getChildren())
            if (auto pack = stage::ptr_cast<BaseLibaoLayer>(child)) return pack;
        return nullptr;
    }

    // Still points to the scene made in SetUp after another scene has taken over, which lets a
    // test tell a rebuilt mode choice from this one.
    stage::Ptr<ChooseScene> choose_;
};

TEST_F(ModeChoicePacksTest, BuyingAOneTimePackHidesItsButtonAtOnce) {
    struct Case {
        const char* button;
        const char* key;
        const char* other;
        int gems;
    };
    // The order of the rows matters. The first purchase is checked against the other pack still on
    // offer; by the second row that other pack has been bought, so there is nothing to compare and
    // the field is null.
    const Case cases[] = {{"Button_LBshouchong", "IsBuyShouChong", "Button_LBxinshou", 120},
                          {"Button_LBxinshou", "IsBuyXinshou", nullptr, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Taken in each pass because the gems add up: 36 + 120 = 156, then 156 + 40 = 196.
        const int before = gems();
        auto pack = openFrom(c.button);
        ASSERT_NE(pack, nullptr);
        ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
        settlePayments();
        EXPECT_EQ(gems(), before + c.gems);
        EXPECT_TRUE(settings().getBoolForKey(c.key));
        // The same scene object is asked, so the button must disappear without the mode choice
        // being built again.
        EXPECT_FALSE(button(c.button)->isVisible());
        if (c.other) {
            EXPECT_TRUE(button(c.other)->isVisible()) << "the other pack is still on offer";
        }
        EXPECT_EQ(pack->getParent(), nullptr);
    }
}

TEST_F(ModeChoicePacksTest, ClosingAOneTimePackKeepsItsButton) {
    auto pack = openFrom("Button_LBshouchong");
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
    EXPECT_EQ(pack->getParent(), nullptr);
    EXPECT_TRUE(button("Button_LBshouchong")->isVisible());
    // The key is what records the purchase, so closing must leave it false as well as leaving the
    // button visible.
    EXPECT_FALSE(settings().getBoolForKey("IsBuyShouChong"));
}

TEST_F(ModeChoicePacksTest, TheFirstPurchaseCloseButtonPulses) {
    auto pack = openFrom("Button_LBshouchong");
    ASSERT_NE(pack, nullptr);
    auto* close = findDeep(pack.get(), "Button_close");
    float largest = 0;
    // 96 frames make 1.6 s at 60 frames a second, one full pulse. The scale is sampled after each
    // frame because the peak of 1.2 falls somewhere within the run, and the final value shows the
    // return to 1.0.
    for (int i = 0; i < 96; ++i) {
        frames();
        largest = std::max(largest, close->getScaleX());
    }
    EXPECT_NEAR(largest, 1.2f, 0.02f);
    EXPECT_NEAR(close->getScaleX(), 1.0f, 0.02f) << "back to its size after 1.6 s";
}

TEST_F(ModeChoicePacksTest, BuyingTheShortOfGemsPackPaysTheFeeAndStartsTheTreasureMode) {
    // Brings the balance to exactly 5, below the treasure fee, so that the treasure button opens
    // the pack instead of the board.
    UserData::getInstance()->addUserStone(5 - gems());
    ASSERT_TRUE(tapIn(choose_.get(), "Button_dbms"));
    frames();
    stage::Ptr<BaseLibaoLayer> pack;
    for (const auto& child : choose_->getChildren())
        if (auto p = stage::ptr_cast<ChooseceneXSLB>(child)) pack = p;
    ASSERT_NE(pack, nullptr);
    // The pack must lie at this order above the mode choice's other children.
    EXPECT_EQ(pack->getLocalZOrder(), 11);
    auto* caption = pack->getChildByName("Text_zsbz");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getPosition(), stage::Vec2(320, 773));
    ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
    settlePayments();
    frames();
    // 5 gems plus 180 from the pack, less the fee of 10, leave 175.
    EXPECT_EQ(gems(), 175);
    EXPECT_EQ(GameData::mode, 2);
    EXPECT_EQ(runningContent(), "HelloWorld");
}

TEST_F(ModeChoicePacksTest, ClosingTheShortOfGemsPackRebuildsTheModeChoice) {
    UserData::getInstance()->addUserStone(-30);
    ASSERT_TRUE(tapIn(choose_.get(), "Button_dbms"));
    frames();
    // Finding the pay button below the mode choice proves that the pack is open; the close button
    // is then found by the same search.
    auto* pack = findDeep(choose_.get(), "Button_qd");
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(tapIn(choose_.get(), "Button_close"));
    frames();
    EXPECT_EQ(runningContent(), "ChooseScene");
    // Compared by pointer, since old and new scene both report the same content name.
    EXPECT_NE(director_->getRunningScene(), choose_.get());
    EXPECT_EQ(gems(), 6);
    EXPECT_NE(GameData::mode, 2);
}

}  // namespace
