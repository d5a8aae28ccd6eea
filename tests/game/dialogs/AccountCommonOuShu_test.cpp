/*
 * Exercises the card-flip dialog shown after an even level: one free random card, then a paid
 * offer to open all eight. Holdings snapshots taken before and after each step are subtracted, so
 * the tests check the exact gain whatever the profile held at the start. Draws are made repeatable
 * by seeding the director's generator, and payment results are either answered through the fixture
 * or sent directly to SDKManager.
 */
#include "dialogs/AccountCommonOuShu.h"
#include "stage/Label.h"
#include "stage/Random.h"
#include "support/DialogFixture.h"

namespace {

// What the profile holds, to compare before and after a grant.
struct Holdings {
    // Member order matters, as the reward table and the expected totals fill these by position.
    int gems, bombs, oneColour, allColour;
    bool operator==(const Holdings&) const = default;
};

Holdings holdings() {
    auto* p = UserData::getInstance();
    return {p->getUserStone(), p->getBoomPropNum(), p->getChangeOneColorPropNum(),
            p->getChangeAllColorPropNum()};
}

// Works field by field, so a grant shows up as its own reward; 25 gems after and 20 before leave
// {5, 0, 0, 0}.
Holdings operator-(const Holdings& a, const Holdings& b) {
    return {a.gems - b.gems, a.bombs - b.bombs, a.oneColour - b.oneColour, a.allColour - b.allColour};
}

Holdings operator+(const Holdings& a, const Holdings& b) {
    return {a.gems + b.gems, a.bombs + b.bombs, a.oneColour + b.oneColour, a.allColour + b.allColour};
}

// What each card grants, in card order.
const Holdings kRewards[] = {
    {1, 0, 0, 0},  {5, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0},
    {50, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},  {0, 0, 0, 1},
};

// An even level was passed (level already raised): the card-flip dialog is on the board.
class CardFlipTest : public DialogTest {
  protected:
    // The level is already 3 here, so leaving the dialog must start level 3 and not raise it
    // again.
    void SetUp() override {
        DialogTest::SetUp();
        startBoard(1);
        GameData::guanka = 3;
        GameData::score = 4200;
        openDialog();
    }

    // Replaces the held dialog with a fresh one. A failed ASSERT returns from this helper only,
    // though when SetUp calls it the test body is skipped as well.
    void openDialog() {
        dialog_ = open<AccountCommonOuShu>(LayerTag::AccountCommonOuShu);
        ASSERT_NE(dialog_, nullptr);
        ASSERT_EQ(dialog_->getCards().size(), 8u);
    }

    stage::Node* node(const std::string& name) const { return findDeep(dialog_.get(), name); }

    stage::Ptr<AccountCommonOuShu> dialog_;
};

TEST_F(CardFlipTest, EightCardsLieFaceDownOnTheMarkersInRewardOrder) {
    auto* tray = node("K_big3");
    ASSERT_NE(tray, nullptr);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        auto* marker = tray->getChildByName("zhengmian_" + std::to_string(i));
        auto* placeholder = tray->getChildByName("beimian_" + std::to_string(i));
        // Marker names count from 1 while the cards count from 0.
        const auto& card = dialog_->getCards()[i - 1];
        EXPECT_EQ(card->getParent(), tray);
        EXPECT_EQ(card->getPosition(), marker->getPosition());
        EXPECT_FALSE(marker->isVisible());
        EXPECT_FALSE(placeholder->isVisible());
        EXPECT_TRUE(card->getBack()->isVisible());
        EXPECT_FALSE(card->getFront()->isVisible());
        EXPECT_EQ(card->getBack()->getTextureFile(), "K_little3.png");
    }
    EXPECT_TRUE(node("Button_fyz")->isVisible());
    EXPECT_FALSE(node("Button_qd")->isVisible());
    EXPECT_EQ(button(dialog_.get(), "Button_close")->getTag(), 0);
    // The open-all and flip buttons share tag 1, so the tag alone does not tell them apart.
    EXPECT_EQ(button(dialog_.get(), "Button_qd")->getTag(), 1);
    EXPECT_EQ(button(dialog_.get(), "Button_fyz")->getTag(), 1);
}

TEST_F(CardFlipTest, EachFaceShowsItsIconAndQuantity) {
    for (int tag = 0; tag < AccountCommonOuShu::RewardCount; ++tag) {
        SCOPED_TRACE(tag);
        auto face = dialog_->ceateRewardFontSprite(tag);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getTextureFile(), "K_little1.png");
        EXPECT_FLOAT_EQ(face->getScaleX(), 0.66f);
        const auto size = face->getContentSize();
        // Each flag takes the result of the last child of its kind, so an extra sprite or label
        // after the right one would fail the test.
        bool icon = false, label = false;
        for (const auto& child : face->getChildren()) {
            if (auto* s = dynamic_cast<stage::Sprite*>(child.get())) {
                icon = s->getTextureFile() == AccountCommonOuShu::rewardicon[tag] &&
                       s->getPosition() == stage::Vec2(size.width / 2, size.height / 2 + 50);
            } else if (auto* l = dynamic_cast<stage::Label*>(child.get())) {
                label = l->getString() == std::string("数量:") + AccountCommonOuShu::rewardText[tag] &&
                        l->getSystemFontName() == "Consolas" && l->getSystemFontSize() == 36 &&
                        l->getPosition() == stage::Vec2(size.width / 2, size.height / 2 - 50);
            }
        }
        EXPECT_TRUE(icon);
        EXPECT_TRUE(label);
    }
}

TEST_F(CardFlipTest, TheFlipGrantsExactlyTheDrawnCardOnce) {
    // Every seed draws some card; with several seeds more than one card gets checked.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // The flip button is hidden once used, so each seed needs a new dialog. Seeding comes
        // after opening, which leaves the draw as the next use of the generator.
        openDialog();
        director_->random().seed(seed);
        const auto before = holdings();
        ASSERT_TRUE(press(dialog_.get(), "Button_fyz"));
        const int drawn = dialog_->getDrawnIndex();
        EXPECT_EQ(holdings() - before, kRewards[drawn]);
        // The flip button is gone: another tap there meets the open-all button, which only asks to pay.
        EXPECT_FALSE(node("Button_fyz")->isVisible());
        EXPECT_TRUE(node("Button_qd")->isVisible());
        // The reward is already in place right after the press. Four seconds at 60 frames each
        // outlast all the turning, so a second grant at the end of the animation would be caught.
        frames(240);
        EXPECT_EQ(holdings() - before, kRewards[drawn]);
        dialog_->removeFromParent(true);
    }
}

// The expected numbers are drawn first, then the same seed is set again. It is not reset between
// dialogs, so the test passes only if each opening and flip together take exactly one number from
// the sequence. The range 0 to 7 includes both ends, one value per card.
TEST_F(CardFlipTest, TheDrawComesFromTheEnginesSeededGenerator) {
    director_->random().seed(7);
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i) expected.push_back(stage::random(0, 7));
    director_->random().seed(7);
    for (int i = 0; i < 3; ++i) {
        openDialog();
        ASSERT_TRUE(press(dialog_.get(), "Button_fyz"));
        EXPECT_EQ(dialog_->getDrawnIndex(), expected[i]);
        dialog_->removeFromParent(true);
    }
}

TEST_F(CardFlipTest, TheDrawnCardTurnsWithItsTickAndTheRestFollowTwoSecondsLater) {
    director_->random().seed(1);
    ASSERT_TRUE(press(dialog_.get(), "Button_fyz"));
    const int drawn = dialog_->getDrawnIndex();
    const auto& cards = dialog_->getCards();
    bool tick = false;
    // The tick is a child of the front face, so it comes into view together with it, and it must
    // sit in the middle.
    for (const auto& child : cards[drawn]->getFront()->getChildren())
        if (auto* s = dynamic_cast<stage::Sprite*>(child.get());
            s && s->getTextureFile() == "Icon_duihao.png") {
            const auto size = cards[drawn]->getFront()->getContentSize();
            tick = s->getPosition() == stage::Vec2(size.width / 2, size.height / 2);
        }
    EXPECT_TRUE(tick);
    frames(60);
    EXPECT_TRUE(cards[drawn]->getFront()->isVisible());
    // A squash of 1 means the face is back at full width, so the turn has finished and not just
    // passed its midpoint.
    EXPECT_FLOAT_EQ(cards[drawn]->getFront()->getOrbitSquash(), 1.0f);
    for (int i = 0; i < 8; ++i) {
        if (i == drawn) continue;
        EXPECT_TRUE(cards[i]->getBack()->isVisible()) << i;
    }
    frames(60 + 60);  // 2 s after the press the others begin; 1 s later they are face up
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(cards[i]->getFront()->isVisible()) << i;
        EXPECT_FALSE(cards[i]->getBack()->isVisible()) << i;
        EXPECT_FLOAT_EQ(cards[i]->getFront()->getOrbitSquash(), 1.0f) << i;
    }
}

TEST_F(CardFlipTest, ClosingBeforeTheFlipGrantsNothingAndStartsTheNextLevel) {
    const auto before = holdings();
    auto* scene = director_->getRunningScene();
    ASSERT_TRUE(press(dialog_.get(), "Button_close"));
    settleScene();
    EXPECT_NE(director_->getRunningScene(), scene);
    EXPECT_EQ(runningContent(), "HelloWorld");
    EXPECT_EQ(GameData::guanka, 3);
    EXPECT_EQ(GameData::score, 4200);
    EXPECT_EQ(holdings(), before);
}

// Opening all grants the drawn card a second time. The gems add up to 1 + 5 + 10 + 20 + 50 = 86,
// plus one of each prop; if the 10-gem card was drawn, the whole gain is 96 gems and the three
// props.
TEST_F(CardFlipTest, OpenAllGrantsAllEightOnceAfterTheFlipsReward) {
    director_->random().seed(1);
    const auto before = holdings();
    ASSERT_TRUE(press(dialog_.get(), "Button_fyz"));
    const auto afterFlip = holdings();
    frames(30);  // the open-all button ignores touches for a moment after it appears
    ASSERT_TRUE(press(dialog_.get(), "Button_qd"));
    answerPayments();
    EXPECT_EQ(holdings() - afterFlip, (Holdings{86, 1, 1, 1}));
    // A second success (say from a repeated answer) finds nobody waiting for it.
    SDKManager::getInstance()->PayResult(0);
    settleScene();
    EXPECT_EQ(holdings() - afterFlip, (Holdings{86, 1, 1, 1}));
    // The drawn index can still be read after the scene has changed because the fixture holds on
    // to the dialog.
    EXPECT_EQ(holdings() - before, (Holdings{86, 1, 1, 1}) + kRewards[dialog_->getDrawnIndex()]);
    EXPECT_EQ(runningContent(), "HelloWorld");
}

TEST_F(CardFlipTest, AFailedOpenAllLeavesTheDialogAsItWas) {
    ASSERT_TRUE(press(dialog_.get(), "Button_fyz"));
    const auto afterFlip = holdings();
    frames(30);
    auto* scene = director_->getRunningScene();
    // The same dialog goes through both outcomes, so it must accept another press after a failed
    // payment. The mode is set before the press that starts the purchase.
    for (auto mode : {sfunityoffline::PayMode::Fail, sfunityoffline::PayMode::Cancel}) {
        sfunityoffline::setPayMode(mode);
        ASSERT_TRUE(press(dialog_.get(), "Button_qd"));
        answerPayments();
        settleScene();
        EXPECT_EQ(holdings(), afterFlip);
        EXPECT_EQ(director_->getRunningScene(), scene);
        EXPECT_NE(dialog_->getParent(), nullptr);
    }
}

// The open-all button is never pressed here, so the dialog has no purchase pending and must ignore
// a success that arrives anyway.
TEST_F(CardFlipTest, AResultForSomebodyElsesPurchaseGrantsNothing) {
    ASSERT_TRUE(press(dialog_.get(), "Button_fyz"));
    const auto afterFlip = holdings();
    SDKManager::getInstance()->PayResult(0);
    settleScene();
    EXPECT_EQ(holdings(), afterFlip);
    EXPECT_NE(dialog_->getParent(), nullptr);
}

}  // namespace
