/*
 * Covers the continue dialog: its button tags, the paid replay, the gift pack shown when gems are
 * short, and how it treats cancelled and stray touches. Each test sets gems and score through
 * shared game state, presses a button, lets the scene settle where a change could follow, and then
 * compares that state.
 */
#include "dialogs/AccountCommonGoOn.h"

#include "dialogs/AccountCommonFail.h"
#include "store/GameStone.h"
#include "support/DialogFixture.h"

namespace {

TEST_F(CommonDialogsTest, ContinueButtonsGetTheirTags) {
    EXPECT_EQ(button(goOn_.get(), "Button_jx")->getTag(), AccountCommonGoOn::Continue);
    EXPECT_EQ(button(goOn_.get(), "Button_close")->getTag(), AccountCommonGoOn::GiveUp);
}

TEST_F(CommonDialogsTest, APaidContinueReplaysTheLevelWithEightyPercentOfTheScore) {
    struct Case {
        int gems, score, keptScore;
    };
    // The price is 10 gems, so the cases end with 0 and 26. The kept score drops its fraction:
    // 1001 gives 800, and 2500 gives 2000.
    for (const Case c : {Case{10, 1001, 800}, Case{36, 2500, 2000}}) {
        SCOPED_TRACE(c.gems);
        startBoard(1);
        goOn_ = open<AccountCommonGoOn>(LayerTag::AccountCommonGoOn);
        setGems(c.gems);
        GameData::score = c.score;
        GameData::isPlayToMoney = true;
        auto* scene = director_->getRunningScene();
        ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
        settleScene();
        // Both scenes run the same kind of content, so only the changed scene pointer proves that
        // the level was started again.
        EXPECT_NE(director_->getRunningScene(), scene);
        EXPECT_EQ(runningContent(), "HelloWorld");
        EXPECT_EQ(GameData::score, c.keptScore);
        EXPECT_EQ(gems(), c.gems - 10);
        EXPECT_EQ(settings().getIntegerForKey("UserStone"), c.gems - 10);
        EXPECT_EQ(GameData::guanka, 3) << "the same level is replayed";
        EXPECT_FALSE(GameData::isPlayToMoney);
    }
}

TEST_F(CommonDialogsTest, TooFewGemsOpenTheGiftPackAndLeaveTheScoreAlone) {
    setGems(9);
    auto* scene = director_->getRunningScene();
    // Pressing twice makes sure a refused continue does not leave the button dead. The flag is
    // cleared even though nothing was paid for.
    for (int press_ = 0; press_ < 2; ++press_) {
        ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
        settleScene();
        // The pack covers the dialog; take it away again as its close button would.
        for (const auto& child : std::vector(goOn_->getChildren()))
            if (dynamic_cast<BaseLayer*>(child.get())) child->removeFromParent(true);
    }
    EXPECT_EQ(director_->getRunningScene(), scene);
    EXPECT_NE(goOn_->getParent(), nullptr);
    EXPECT_EQ(GameData::score, 1001);
    EXPECT_EQ(gems(), 9);
    EXPECT_FALSE(GameData::isPlayToMoney);
}

TEST_F(CommonDialogsTest, TheGiftPackOpensOverTheContinueDialog) {
    // Making the pack directly first separates a factory failure from a button that fails to open
    // it.
    ASSERT_TRUE(SceneFactory::createLayer(LayerTag::AccountCommonGoOnXSLB)) << "the gift pack cannot be made";
    setGems(0);
    ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
    auto* pack = childOf<BaseLayer>(goOn_.get());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->typeName(), "AccountCommonGoOnXSLB");
}

TEST_F(CommonDialogsTest, ACancelledPressOnlyClicks) {
    setGems(20);
    // The touch goes straight to the director here, so the quiet time has to pass first or the
    // button might not take it.
    waitOutTouchQuiet();
    director_->touchBegan(centreOf(button(goOn_.get(), "Button_jx")));
    director_->touchCancelled();
    frames();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
    EXPECT_EQ(GameData::score, 1001);
    EXPECT_EQ(gems(), 20);
    EXPECT_TRUE(GameData::isPlayToMoney);
}

// The tap is aimed at a real block under the dialog, so an empty selection means the touch never
// got through.
TEST_F(CommonDialogsTest, TouchesMeantForTheBoardAreSwallowed) {
    auto* block = blockOfAGroup();
    ASSERT_NE(block, nullptr);
    tap(centreOf(block));
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
}

}  // namespace
