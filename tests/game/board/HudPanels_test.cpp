// The head-up panels drawn from digit images, the best scores, the gem icon and the pause button.

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "board/Logic.h"
#include "main/AppDelegate.h"
#include "stage/Scheduler.h"
#include "stage/UserDefault.h"
#include "store/SDKManager.h"
#include "support/BoardFixture.h"

namespace {

// Reads the numbers on a board back from its sprites. Each panel has its own tag range with one
// child per digit: the score from 100001, the level or the treasure clock from 200002, the target
// from 300002 and the gems from 400002. A test sets GameData, has the panel redrawn and compares
// the image names from imagesTagged with those digitFiles builds from the expected number.
class BoardHud : public BoardFixture {
  protected:
    // The image names of the children tagged from..to, in tag order.
    std::vector<std::string> imagesTagged(int from, int to) const {
        std::vector<std::string> files;
        for (int tag = from; tag <= to; ++tag) {
            // Tags without a sprite are skipped, so a range may be wider than the number. Only one
            // child per tag is looked up here; digits left over from an earlier drawing are found
            // by counting with childrenTagged.
            if (auto* s = dynamic_cast<stage::Sprite*>(board()->getChildByTag(tag)))
                files.push_back(s->getTextureFile());
        }
        return files;
    }

    static std::vector<std::string> digitFiles(const std::string& prefix, const std::string& digits) {
        std::vector<std::string> files;
        // The prefix picks the digit set: "pop/images/b" with "10" gives b1.png and b0.png.
        for (char d : digits) files.push_back(prefix + d + ".png");
        return files;
    }

    int countChildren(const std::function<bool(stage::Node&)>& match) const {
        int n = 0;
        for (const auto& child : board()->getChildren()) n += match(*child);
        return n;
    }
};

// A score and the digits it must be drawn with; 0 still has to show one digit.
struct Shown {
    int score;
    const char* digits;
};

class ScorePanel : public BoardHud, public ::testing::WithParamInterface<Shown> {};

TEST_P(ScorePanel, TheScoreIsOneImagePerDigitCentredOnTheScorePoint) {
    startBoard(1);
    GameData::score = GetParam().score;
    // The panel takes its number from GameData::score; the argument is only the place to draw it.
    board()->add_score(board()->score_point);
    const std::string digits = GetParam().digits;
    EXPECT_EQ(imagesTagged(100001, 100009), digitFiles("pop/images/c", digits));
    ASSERT_NE(board()->getChildByTag(100000), nullptr);
    EXPECT_EQ(dynamic_cast<stage::Sprite*>(board()->getChildByTag(100000))->getTextureFile(),
              "pop/images/defen.png");
    float sum = 0;
    for (int k = 0; k < static_cast<int>(digits.size()); ++k)
        sum += board()->getChildByTag(100001 + k)->getPositionX();
    // The mean of the digit positions is the middle of the number. The tolerance grows with the
    // length: 3 for one digit, 7 for five.
    const float mean = sum / static_cast<float>(digits.size());
    EXPECT_NEAR(mean, 320, static_cast<float>(digits.size()) + 2);
    EXPECT_EQ(board()->getChildByTag(100001)->getPositionY(), 1015 + 18);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScorePanel,
                         ::testing::Values(Shown{0, "0"}, Shown{7, "7"}, Shown{12345, "12345"},
                                           Shown{1000, "1000"}));

TEST_F(BoardHud, RedrawingEveryPanelLeavesOneCaptionAndOneSetOfDigits) {
    startBoard(1);
    // Level 10 has two digits and a target of 24000, so three of the panels differ in length.
    GameData::guanka = 10;
    GameData::score = 4321;
    // Each redraw has to take away what the one before it drew, otherwise the counts below grow
    // with every round.
    for (int i = 0; i < 5; ++i) {
        board()->add_score(board()->score_point);
        board()->add_guanKa(board()->guanKa_point);
        board()->add_muBiao(board()->muBiao_point);
        board()->add_money(board()->money_point);
    }
    // The caption and the four digits of 4321.
    EXPECT_EQ(childrenTagged(100000, 100009), 1 + 4);
    EXPECT_EQ(imagesTagged(200002, 200009), digitFiles("pop/images/b", "10"));
    EXPECT_EQ(childrenTagged(200000, 200009), 1 + 2);
    EXPECT_EQ(imagesTagged(300002, 300009), digitFiles("pop/images/b", "24000"));
    EXPECT_EQ(childrenTagged(300000, 300009), 1 + 5);
    // This panel has two children besides its digits, not one.
    EXPECT_EQ(childrenTagged(400000, 400009), 2 + static_cast<int>(std::to_string(GameData::money).size()));

    // Exactly one live handler on the gem icon.
    stage::Node* icon = nullptr;
    for (const auto& child : board()->getChildren()) {
        auto* s = dynamic_cast<stage::Sprite*>(child.get());
        if (s && s->getTextureFile() == "pop/images/m.png") icon = s;
    }
    ASSERT_NE(icon, nullptr);
    stage::Log::clear();
    // With no pack allowed, a tap on the icon only logs its line and sets a flag, so the lines can
    // be counted.
    GameData::isCanBuyXianShi = false;
    tap(icon->getPosition());
    const auto lines = stage::Log::lines();
    // Each handler that is alive logs once, so one left over from an earlier redraw would make
    // this 2 or more.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "to addMoney scene"), 1);
}

// A ten-digit number (the gems saturate at the largest int) must fit its panel's tags, or each redraw
// would leave the digits past the range behind.
TEST_F(BoardHud, TheLargestNumbersFitTheirPanelsAndRedrawingLeavesNothingBehind) {
    startBoard(1);
    // 2147483647 has ten digits, which take the level panel from tag 200002 to 200011, beyond the
    // nine tags that shorter numbers stay within.
    const int most = std::numeric_limits<int>::max();
    GameData::guanka = most;
    GameData::score = most;
    // The balance may already be above zero; the sum stops at the largest int instead of wrapping
    // round.
    UserData::getInstance()->addUserStone(most);
    ASSERT_EQ(GameData::money, most);
    auto redraw = [this] {
        board()->add_score(board()->score_point);
        board()->add_guanKa(board()->guanKa_point);
        board()->add_money(board()->money_point);
    };
    redraw();
    // Counted after the first redraw with the long numbers, since that one adds digits to the
    // board.
    const size_t once = board()->getChildrenCount();
    for (int i = 0; i < 3; ++i) redraw();
    EXPECT_EQ(board()->getChildrenCount(), once);
    const std::string digits = std::to_string(most);
    EXPECT_EQ(imagesTagged(100001, 100019), digitFiles("pop/images/c", digits));
    EXPECT_EQ(imagesTagged(200002, 200019), digitFiles("pop/images/b", digits));
    EXPECT_EQ(imagesTagged(400002, 400019), digitFiles("pop/images/b", digits));
    for (const auto& line : stage::Log::lines())
        EXPECT_EQ(line.find("more digits than tags"), std::string::npos);
}

TEST_F(BoardHud, TheGemIconOnlyMarksTheBoardWhenNoPackMayOpenAndNothingAfterTheEnd) {
    startBoard(1);
    const stage::Vec2 icon = board()->getChildByTag(400001)->getPosition();
    GameData::isCanBuyXianShi = false;
    GameData::isPlayToMoney = false;
    // A pack would open as a layer of the scene, so an unchanged number of scene children means
    // that none did.
    const size_t before = director_->getRunningScene()->getChildrenCount();
    tap(icon);
    EXPECT_TRUE(loggedLine("to addMoney scene"));
    EXPECT_TRUE(GameData::isPlayToMoney);
    EXPECT_EQ(director_->getRunningScene()->getChildrenCount(), before);

    stage::Log::clear();
    GameData::isPlayToMoney = false;
    // Once the level is over the icon does nothing at all: no log line and no flag.
    GameData::isDie = true;
    tap(icon);
    EXPECT_FALSE(loggedLine("to addMoney scene"));
    EXPECT_FALSE(GameData::isPlayToMoney);
}

TEST_F(BoardHud, TheGemPanelFollowsTheBalance) {
    startBoard(1);
    // Adding the difference brings the balance to exactly 1234, whatever the profile started with.
    // The panel follows without a call to add_money.
    UserData::getInstance()->addUserStone(1234 - UserData::getInstance()->getUserStone());
    EXPECT_EQ(imagesTagged(400002, 400009), digitFiles("pop/images/b", "1234"));
    // Right-aligned: the last digit ends at the same place whatever the length.
    const float lastX = board()->getChildByTag(400005)->getPositionX();
    UserData::getInstance()->addUserStone(7 - 1234);
    EXPECT_EQ(imagesTagged(400002, 400009), digitFiles("pop/images/b", "7"));
    EXPECT_EQ(board()->getChildByTag(400002)->getPositionX(), lastX);
}

TEST_F(BoardHud, ThePlusOpensTheShopAndTheTreasureClockWaitsUntilItCloses) {
    startBoard(2);
    stage::Node* plus = nullptr;
    for (const auto& child : board()->getChildren()) {
        auto* s = dynamic_cast<stage::Sprite*>(child.get());
        if (s && s->getTextureFile() == "pop/images/j.png") plus = s;
    }
    ASSERT_NE(plus, nullptr);
    GameData::isCanBuyXianShi = true;  // the icon's pack must not open as well
    tap(plus->getPosition());
    // The shop is added to the running scene and not to the board, so it is looked for there.
    auto* scene = director_->getRunningScene();
    auto isShop = [](const auto& c) { return c->typeName() == "ShopLayer"; };
    const auto found = std::find_if(scene->getChildren().begin(), scene->getChildren().end(), isShop);
    ASSERT_NE(found, scene->getChildren().end()) << "no shop";
    stage::Node* shop = found->get();
    EXPECT_EQ(std::count_if(scene->getChildren().begin(), scene->getChildren().end(),
                            [](const auto& c) { return c->typeName() == "XianShiLibaoLayer"; }),
              0);
    const int clock = board()->time_value;
    steps(60);  // three seconds
    EXPECT_EQ(board()->time_value, clock);
    // Closing the shop is what ends the pause; nothing else here clears isPause before the clock
    // is checked again.
    shop->removeFromParent();
    EXPECT_FALSE(GameData::isPause);
    steps(60);
    EXPECT_LT(board()->time_value, clock);
}

TEST_F(BoardHud, TreasurePanelsShowTheClockAndTheFixedTarget) {
    startBoard(2);
    // The clock uses the tags that hold the level on a classic board, which is why both are read
    // from the same range.
    EXPECT_EQ(imagesTagged(200002, 200009), digitFiles("pop/images/b", "60"));
    EXPECT_EQ(dynamic_cast<stage::Sprite*>(board()->getChildByTag(200001))->getTextureFile(),
              "pop/images/time_text.png");
    EXPECT_EQ(imagesTagged(300002, 300009), digitFiles("pop/images/b", "7000"));
    // Going from 60 to 9 drops a digit, and the old second one must not stay behind.
    board()->time_value = 9;
    board()->add_haveTime(board()->guanKa_point);
    EXPECT_EQ(imagesTagged(200002, 200009), digitFiles("pop/images/b", "9"));
    EXPECT_EQ(board()->getChildByTag(200002)->getPositionX(), 70 + 50 + 2);

    // The best score is raised by add_score itself, from 20000 to 30000, while the target stays at
    // 7000.
    GameData::max_score = 20000;
    GameData::score = 30000;
    board()->add_score(board()->score_point);
    EXPECT_EQ(GameData::max_score, 30000);
    EXPECT_EQ(imagesTagged(300002, 300009), digitFiles("pop/images/b", "7000"));
    // Once the board is over a higher score no longer counts: 40000 leaves the best at 30000.
    GameData::isDie = true;
    GameData::score = 40000;
    board()->add_score(board()->score_point);
    EXPECT_EQ(GameData::max_score, 30000);
}

TEST_F(BoardHud, TheClassicBestScoreOnlyRisesAndIsStoredWhenThePlayerPauses) {
    startBoard(1);
    GameData::score = 900;
    board()->add_score(board()->score_point);
    GameData::score = 1200;
    board()->add_score(board()->score_point);
    // Noted while playing, stored once the player steps away from the board.
    EXPECT_EQ(director_->settings().getIntegerForKey("PT_MAX_score"), 0);
    tap(board()->getChildByName("pause")->getPosition());
    EXPECT_EQ(director_->settings().getIntegerForKey("PT_MAX_score"), 1200);

    // Takes back what the pause button set, so the last part runs on a board in play.
    GameData::isPause = false;
    director_->scheduler().setTimeScale(1);
    // Below the best of 1200, so neither the redraw nor an explicit store may change it.
    GameData::score = 300;
    board()->add_score(board()->score_point);
    board()->storeBestScore();
    EXPECT_EQ(UserData::getInstance()->getPTMaxScore(), 1200);
}

TEST_F(BoardHud, TheClassicBestScoreIsStoredAtEveryCollapseThatRaisesIt) {
    startBoard(1);
    waitForBanner();
    // Reads the stored setting and not the profile, because a best score can be noted there before
    // it is stored.
    auto best = [this] { return director_->settings().getIntegerForKey("PT_MAX_score"); };
    // The second round shows that storing is repeated with each collapse and does not happen just
    // once per board.
    for (int move = 0; move < 2; ++move) {
        SCOPED_TRACE(move);
        ASSERT_TRUE(selectAnyGroup());
        const auto group = selectionTags();
        // The group is already selected, so this one tap confirms it and the removal starts.
        tapCell(group.front() / 100, group.front() % 100);
        steps();
        // After one step the first points are in the score, but the stored best must still lag
        // behind until the collapse.
        EXPECT_LT(best(), GameData::score) << "stored per removed block";
        // The limit turns a removal that never ends into a failed assertion instead of an endless
        // loop.
        for (int i = 0; i < 120 && GameData::is_remove; ++i) steps();
        ASSERT_FALSE(GameData::is_remove);
        EXPECT_EQ(best(), GameData::score);
    }
    // A lower score leaves a higher best alone.
    UserData::getInstance()->setPTMaxScore(99999);
    ASSERT_TRUE(selectAnyGroup());
    const auto group = selectionTags();
    tapCell(group.front() / 100, group.front() % 100);
    for (int i = 0; i < 120 && GameData::is_remove; ++i) steps();
    EXPECT_EQ(best(), 99999);
}

TEST_F(BoardHud, TheClassicBestScoreIsStoredWhenTheGameGoesToTheBackground) {
    startBoard(1);
    GameData::score = 440;
    board()->add_score(board()->score_point);
    // Nothing stored yet, so the 440 below can only come from going to the background.
    ASSERT_EQ(director_->settings().getIntegerForKey("PT_MAX_score"), 0);
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_EQ(director_->settings().getIntegerForKey("PT_MAX_score"), 440);
    app.applicationWillEnterForeground();
}

TEST_F(BoardHud, TheClassicBestScoreIsStoredWhenTheGameEndsFromTheBoard) {
    // Two ways out of the game, each run on a board of its own with the same score.
    const std::pair<const char*, std::function<void(HelloWorld*)>> ways[] = {
        {"close button", [](HelloWorld* board) { board->menuCloseCallback(nullptr); }},
        {"exit confirmation",
         [this](HelloWorld*) {
             exitCallback.onGameExit(true);
             // The answer to the exit question takes effect within the next frame, not inside the
             // callback.
             frames(1);
         }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        // Both the setting and the profile start over for each way. Otherwise the second would
        // find the 700 stored by the first and pass without storing anything.
        director_->settings().setIntegerForKey("PT_MAX_score", 0);
        UserData::reset();
        startBoard(1);
        GameData::score = 700;
        board()->add_score(board()->score_point);
        leave(board());
        EXPECT_TRUE(director_->isEnded());
        EXPECT_EQ(director_->settings().getIntegerForKey("PT_MAX_score"), 700);
    }
}

TEST_F(BoardHud, ThePauseButtonFreezesTheTreasureBoardUnderTheDialog) {
    startBoard(2);
    auto* pause = board()->getChildByName("pause");
    ASSERT_NE(pause, nullptr);
    const std::string saved = dataDir() + "popData.plist";
    // The file must be missing beforehand, so that its absence after the tap shows the pause wrote
    // nothing.
    ASSERT_FALSE(std::filesystem::exists(saved));
    sounds();
    tap(pause->getPosition());
    EXPECT_TRUE(loggedLine("pause"));
    EXPECT_FALSE(std::filesystem::exists(saved)) << "a treasure board is never kept";
    EXPECT_TRUE(played(sounds(), "btn_click.mp3"));
    EXPECT_TRUE(GameData::isPlayToMoney);
    ASSERT_FALSE(loggedLine("dialog 4 is not available")) << "the pause dialog is missing";
    EXPECT_TRUE(GameData::isPause);
    // A time scale of 0 stops the scheduled clock, so the 60 steps below pass without lowering
    // time_value.
    EXPECT_EQ(director_->scheduler().getTimeScale(), 0);
    const int clock = board()->time_value;
    steps(60);
    EXPECT_EQ(board()->time_value, clock);
}

}  // namespace
