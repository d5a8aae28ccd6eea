/*
 * Plays through what follows a failed classic level: a paid continue that replays it, the gift
 * pack offered when gems run short, and the failure dialog reached by giving up. Every test begins
 * with the continue dialog already open on a running board and presses its buttons by name.
 * Outcomes are read from the static GameData fields, the profile's gems, the dialogs' children and
 * the running scene.
 */
#include "dialogs/AccountCommonFail.h"
#include "dialogs/AccountCommonGoOn.h"
#include "store/GameStone.h"
#include "support/DialogFixture.h"

namespace {

// A classic level ended below its target: the continue dialog is on the board.
class CommonDialogsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        startBoard(1);
        // Level 3 and score 1001 differ from the 1 and 0 of a reset game, so a test can tell a
        // reset from state that was left alone.
        GameData::guanka = 3;
        GameData::score = 1001;
        GameData::isPlayToMoney = true;
        goOn_ = open<AccountCommonGoOn>(LayerTag::AccountCommonGoOn);
        ASSERT_NE(goOn_, nullptr);
    }

    // Adds the difference to what is held, so the total ends at exactly n; going from 36 to 9 adds
    // -27.
    void setGems(int n) { UserData::getInstance()->addUserStone(n - gems()); }

    // Looks at direct children only and returns the first that is a T or derives from it, or null.
    // The pointer carries no ownership.
    template <class T>
    T* childOf(stage::Node* parent) const {
        for (const auto& child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }

    // Reads the number a GameStone draws, digit images left to right.
    static std::string digitsOf(stage::Node* stone) {
        std::string out;
        for (int k = 0; k < GameStone::kMaxDigits; ++k) {
            auto* digit = dynamic_cast<stage::Sprite*>(stone->getChildByTag(GameStone::kDigitTag + k));
            // Digits sit under consecutive tags, so the first gap ends the number; a stone without
            // digits gives an empty string.
            if (!digit) break;
            const auto& file = digit->getTextureFile();
            out += file[file.size() - 5];  // ".../7.png"
        }
        return out;
    }

    // Holding the dialog here lets a test still ask for its parent after the dialog has left the
    // board.
    stage::Ptr<AccountCommonGoOn> goOn_;
};

TEST_F(CommonDialogsTest, ContinueButtonsGetTheirTags) {
    EXPECT_EQ(button(goOn_.get(), "Button_jx")->getTag(), AccountCommonGoOn::Continue);
    EXPECT_EQ(button(goOn_.get(), "Button_close")->getTag(), AccountCommonGoOn::GiveUp);
}

TEST_F(CommonDialogsTest, APaidContinueReplaysTheLevelWithEightyPercentOfTheScore) {
    struct Case {
        int gems, score, keptScore;
    };
    // The first case holds exactly the price of 10 and ends with no gems. Its score also shows the
    // rounding: 80% of 1001 is 800.8, kept as 800.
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
        EXPECT_NE(director_->getRunningScene(), scene);
        EXPECT_EQ(runningContent(), "HelloWorld");
        EXPECT_EQ(GameData::score, c.keptScore);
        EXPECT_EQ(gems(), c.gems - 10);
        // The stored setting has to match the profile's count, so the payment is also written out
        // and not just held in memory.
        EXPECT_EQ(settings().getIntegerForKey("UserStone"), c.gems - 10);
        EXPECT_EQ(GameData::guanka, 3) << "the same level is replayed";
        EXPECT_FALSE(GameData::isPlayToMoney);
    }
}

// Nine gems is one short of the price. The second press shows that the button still works after
// the pack was taken away, and the children are copied first because removing one changes the list
// being walked.
TEST_F(CommonDialogsTest, TooFewGemsOpenTheGiftPackAndLeaveTheScoreAlone) {
    setGems(9);
    auto* scene = director_->getRunningScene();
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
    ASSERT_TRUE(SceneFactory::createLayer(LayerTag::AccountCommonGoOnXSLB)) << "the gift pack cannot be made";
    setGems(0);
    ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
    auto* pack = childOf<BaseLayer>(goOn_.get());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->typeName(), "AccountCommonGoOnXSLB");
}

// The failure dialog must take its score before the game is reset: it still shows 3705 while
// GameData::score is already 0. The best score is set higher than the final one, so the two plates
// cannot be mixed up unnoticed.
TEST_F(CommonDialogsTest, GivingUpShowsTheFinalAndBestScoresWithTheGameReset) {
    UserData::getInstance()->setPTMaxScore(48210);
    GameData::score = 3705;
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    EXPECT_EQ(goOn_->getParent(), nullptr);
    auto* fail = childOf<AccountCommonFail>(board_);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getLocalZOrder(), 10);
    EXPECT_EQ(fail->getScore(), 3705);
    auto* plate = findDeep(fail, "K_little4");
    ASSERT_NE(plate, nullptr);
    auto* score = plate->getChildByName("score");
    auto* best = plate->getChildByName("best");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(digitsOf(score), "3705");
    EXPECT_EQ(digitsOf(best), "48210");
    EXPECT_EQ(score->getPosition(), stage::Vec2(303, 56));
    EXPECT_EQ(best->getPosition(), stage::Vec2(82, 56));
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::guanka, 1);
    EXPECT_FALSE(GameData::isPlayToMoney);
}

// Each button leaves for another scene, so the board and both dialogs are built anew for every
// name.
TEST_F(CommonDialogsTest, EitherFailureButtonGoesToTheModeChoice) {
    for (const char* name : {"Button_qd", "Button_close"}) {
        SCOPED_TRACE(name);
        startBoard(1);
        goOn_ = open<AccountCommonGoOn>(LayerTag::AccountCommonGoOn);
        ASSERT_TRUE(press(goOn_.get(), "Button_close"));
        auto* fail = childOf<AccountCommonFail>(board_);
        ASSERT_NE(fail, nullptr);
        ASSERT_TRUE(press(fail, name));
        settleScene();
        EXPECT_EQ(runningContent(), "ChooseScene");
    }
}

// Twenty gems would pay for a continue, so an unchanged balance shows that the cancelled touch did
// not trigger it.
TEST_F(CommonDialogsTest, ACancelledPressOnlyClicks) {
    setGems(20);
    director_->touchBegan(centreOf(button(goOn_.get(), "Button_jx")));
    director_->touchCancelled();
    frames();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
    EXPECT_EQ(GameData::score, 1001);
    EXPECT_EQ(gems(), 20);
    EXPECT_TRUE(GameData::isPlayToMoney);
}

TEST_F(CommonDialogsTest, TouchesMeantForTheBoardAreSwallowed) {
    auto* block = blockOfAGroup();
    ASSERT_NE(block, nullptr);
    tap(centreOf(block));
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
}

}  // namespace
