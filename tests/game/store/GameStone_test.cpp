/*
 * Checks the number display that draws an integer as a row of digit sprites, tagged one after
 * another from a base tag. The tests read the sprites back by tag and compare their image names,
 * positions and count with what the number calls for. The display has two uses: it holds a number
 * it was given, or it shows the gem balance and redraws on each change while it is on the stage.
 * Leaving the stage ends that listening but keeps the last digits.
 */
#include "store/GameStone.h"

#include "stage/Sprite.h"
#include "support/StoreFixture.h"

namespace {

class GameStoneTest : public StoreTest {
  protected:
    // Returns the digit images, left to right, as their file names ("b1.png").
    static std::vector<std::string> digits(GameStone* stone) {
        std::vector<std::string> out;
        // Stops at the first tag without a sprite, so a gap in the tags would cut the result
        // short.
        for (int k = 0; k < GameStone::kMaxDigits; ++k) {
            auto* s = dynamic_cast<stage::Sprite*>(stone->getChildByTag(GameStone::kDigitTag + k));
            if (!s) break;
            const auto& file = s->getTextureFile();
            // Keeps what follows the last slash. Without a slash rfind gives npos, and npos + 1
            // wraps to 0, which keeps the whole name.
            out.push_back(file.substr(file.rfind('/') + 1));
        }
        return out;
    }
};

TEST_F(GameStoneTest, DrawsOneImagePerDigitMostSignificantFirst) {
    // Zero must still draw one image, 1005 has zeros inside, and the largest 32-bit int needs ten
    // digits.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"b0.png"}},
        {7, {"b7.png"}},
        {120, {"b1.png", "b2.png", "b0.png"}},
        {1005, {"b1.png", "b0.png", "b0.png", "b5.png"}},
        {2147483647,
         {"b2.png", "b1.png", "b4.png", "b7.png", "b4.png", "b8.png", "b3.png", "b6.png", "b4.png",
          "b7.png"}},
    };
    auto stone = GameStone::create();
    for (const auto& [n, expected] : cases) {
        stone->setStone(n);
        EXPECT_EQ(digits(stone.get()), expected) << n;
        // The same stone draws every case, so the child count also catches sprites left from the
        // number before.
        EXPECT_EQ(stone->getChildrenCount(), expected.size()) << n;
    }
}

TEST_F(GameStoneTest, TheRightmostDigitEndsOneWidthLeftOf173AboveThePosition) {
    auto stone = GameStone::create();
    stone->setPosition(10, 20);
    stone->setStone(45);
    auto* first = stone->getChildByTag(GameStone::kDigitTag);
    auto* last = stone->getChildByTag(GameStone::kDigitTag + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    const float w = last->getContentSize().width;
    ASSERT_GT(w, 0);
    // The digit's own x includes the stone's 10, so the last digit of 45 sits at 183 - w and the
    // first at 183 - 2w.
    EXPECT_FLOAT_EQ(last->getPositionX(), 10 + 173 - w);
    EXPECT_FLOAT_EQ(first->getPositionX(), 10 + 173 - 2 * w);
    EXPECT_FLOAT_EQ(last->getPositionY(), 20 + 25);
}

TEST_F(GameStoneTest, ARedrawLeavesOnlyTheNewDigits) {
    auto stone = GameStone::create();
    // Going from five digits to one leaves four old sprites that must go.
    stone->setStone(98765);
    stone->setStone(3);
    EXPECT_EQ(digits(stone.get()), std::vector<std::string>{"b3.png"});
    EXPECT_EQ(stone->getChildrenCount(), 1u);
}

TEST_F(GameStoneTest, AGemCounterOnStageFollowsEveryGemChange) {
    auto stone = GameStone::create();
    scene_->addChild(stone);
    stone->ShowStone();
    EXPECT_EQ(digits(stone.get()), (std::vector<std::string>{"b3.png", "b6.png"}));
    UserData::getInstance()->addUserStone(100);
    EXPECT_EQ(digits(stone.get()), (std::vector<std::string>{"b1.png", "b3.png", "b6.png"}));
    // 36 + 100 - 131 = 5, so the counter shrinks from three digits to one.
    UserData::getInstance()->addUserStone(-131);
    EXPECT_EQ(digits(stone.get()), std::vector<std::string>{"b5.png"});
}

// This display is on the stage too but was never told to show the gems, so a gem change must not
// overwrite its 4200.
TEST_F(GameStoneTest, ADisplayOfAnotherNumberKeepsItWhenTheGemsChange) {
    auto score = GameStone::create();
    scene_->addChild(score);
    score->setStone(4200);
    UserData::getInstance()->addUserStone(5);
    EXPECT_EQ(digits(score.get()), (std::vector<std::string>{"b4.png", "b2.png", "b0.png", "b0.png"}));
}

TEST_F(GameStoneTest, ACounterOffTheStageStopsListening) {
    auto stone = GameStone::create();
    scene_->addChild(stone);
    stone->ShowStone();
    stone->removeFromParent();
    EXPECT_EQ(stage::NotificationCenter::getInstance()->observerCount("UpdateStoneShow"), 0u);
    UserData::getInstance()->addUserStone(100);
    // The balance is now 136, but the removed counter still shows the 36 it drew last.
    EXPECT_EQ(digits(stone.get()), (std::vector<std::string>{"b3.png", "b6.png"}));
}

}  // namespace
