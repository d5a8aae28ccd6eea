// The way into the result dialogs: a level that ends on the real board opens the matching one, and
// the dialog's way out starts the board it promises.

#include "app/DialogFlow.h"
#include "app/LateTouchGuard.h"
#include "app/SceneFactory.h"
#include "board/Logic.h"
#include "dialogs/AccountCommonFail.h"
#include "dialogs/AccountCommonGoOn.h"
#include "dialogs/AccountCommonOuShu.h"
#include "dialogs/AccountDuoBaoGoOn.h"
#include "sfunityoffline/control.h"
#include "stage/ui/Widget.h"
#include "store/XianShiLibaoLayer.h"
#include "support/BoardFixture.h"

namespace {

class LevelEndDialogs : public BoardFixture {
  protected:
    template <class T>
    T* dialogOnBoard() const {
        for (const auto& child : board()->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }

    // A classic level whose only move is the pair at the bottom left; eight blocks stay after it.
    void playAClassicLevelToItsEnd(int level, int scoreBefore) {
        GameData::guanka = level;
        startBoard(1);
        waitForBanner();
        GameData::score = scoreBefore;
        std::vector<std::string> rows(9, std::string(10, '.'));
        rows.push_back("1123452345");
        paint(rows);
        tapCell(1, 1);
        tapCell(1, 1);
        for (int i = 0; i < 600 && !dialogOnBoard<BaseLayer>(); ++i) steps();
    }

    // Presses the named button of dialog (centre of its box) and runs a frame.
    void press(stage::Node* dialog, const std::string& name) {
        auto* b = stage::ui::findByName(dialog->getChildren().front().get(), name);
        ASSERT_NE(b, nullptr) << name;
        auto box = b->getBoundingBox();
        // A dialog that opens by itself keeps its paid buttons quiet for a second.
        for (int i = 0; i < static_cast<int>(LateTouchGuard::kQuietOnItsOwnSeconds * 60) + 2; ++i)
            director_->mainLoop(1.0 / 60);
        tap(b->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()}));
        frames(2);
    }
};

TEST_F(LevelEndDialogs, AFailedClassicLevelOffersTheContinueAndAPaidOneReplaysItAtEightyPercent) {
    playAClassicLevelToItsEnd(1, 0);
    auto* goOn = dialogOnBoard<AccountCommonGoOn>();
    ASSERT_NE(goOn, nullptr);
    EXPECT_EQ(goOn->getLocalZOrder(), 2);
    const int score = GameData::score;
    ASSERT_LT(score, Logic::getInstance()->getMuBiao());
    const int gems = UserData::getInstance()->getUserStone();
    ASSERT_GE(gems, 10);
    press(goOn, "Button_jx");
    EXPECT_EQ(GameData::score, static_cast<int>(score * 0.8));
    EXPECT_EQ(UserData::getInstance()->getUserStone(), gems - 10);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(dialogOnBoard<BaseLayer>(), nullptr) << "a fresh board of the same level";
    EXPECT_EQ(GameData::guanka, 1);
}

TEST_F(LevelEndDialogs, GivingUpAClassicLevelShowsTheFinalAndBestScores) {
    playAClassicLevelToItsEnd(1, 0);
    const int score = GameData::score;
    auto* goOn = dialogOnBoard<AccountCommonGoOn>();
    ASSERT_NE(goOn, nullptr);
    press(goOn, "Button_close");
    auto* fail = dialogOnBoard<AccountCommonFail>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getScore(), score);
    EXPECT_EQ(UserData::getInstance()->getPTMaxScore(), score) << "the best is stored at the verdict";
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::guanka, 1);
}

TEST_F(LevelEndDialogs, PassingAnEvenLevelDealsTheCardsAndClosingStartsTheNextLevel) {
    playAClassicLevelToItsEnd(2, 5000);
    auto* cards = dialogOnBoard<AccountCommonOuShu>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(GameData::guanka, 3);
    const int score = GameData::score;
    auto* oldBoard = board();
    press(cards, "Button_close");
    ASSERT_NE(board(), nullptr);
    EXPECT_NE(board(), oldBoard);
    EXPECT_EQ(GameData::guanka, 3);
    EXPECT_EQ(GameData::score, score);
}

TEST_F(LevelEndDialogs, TheTreasureClockRunningOutAtSevenThousandOffersMoreTime) {
    sfunityoffline::setPayDelay(0);
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    GameData::timeValue = 2;
    startBoard(2);
    GameData::score = 7000;
    for (int i = 0; i < 2000 && !dialogOnBoard<AccountDuoBaoGoOn>(); ++i) steps();
    auto* goOn = dialogOnBoard<AccountDuoBaoGoOn>();
    ASSERT_NE(goOn, nullptr);
    EXPECT_EQ(GameData::timeValue, 60);
    press(goOn, "Button_jx");
    sfunityoffline::waitIdle();
    frames(3);
    EXPECT_EQ(dialogOnBoard<AccountDuoBaoGoOn>(), nullptr);
    EXPECT_EQ(GameData::score, 7000);
    EXPECT_EQ(GameData::timeValue, 15);
    sfunityoffline::shutdown();
}

// The board's gem pack, open while the game ends beneath it, leaves the verdict in front when closed:
// a fresh board would be a free one.
TEST_F(LevelEndDialogs, AClassicLevelEndingUnderTheGemPackKeepsItsVerdictWhenThePackCloses) {
    GameData::guanka = 1;
    startBoard(1);
    waitForBanner();
    std::vector<std::string> rows(9, std::string(10, '.'));
    rows.push_back("1123452345");
    paint(rows);
    tapCell(1, 1);
    tapCell(1, 1);
    // The last move is still being removed when the player taps the gem counter.
    stage::Ptr<stage::Node> pack(
        SceneFactory::openLayer(director_->getRunningScene(), LayerTag::XianShiLibao, 0));
    ASSERT_NE(pack, nullptr);
    for (int i = 0; i < 600 && !dialogOnBoard<AccountCommonGoOn>(); ++i) steps();
    auto* board = this->board();
    ASSERT_NE(dialogOnBoard<AccountCommonGoOn>(), nullptr);
    const int score = GameData::score;
    press(pack.get(), "Button_close");
    EXPECT_EQ(pack->getParent(), nullptr);
    EXPECT_EQ(this->board(), board) << "no fresh board";
    EXPECT_NE(dialogOnBoard<AccountCommonGoOn>(), nullptr) << "the continue offer is in front";
    EXPECT_EQ(GameData::score, score);
}

TEST_F(LevelEndDialogs, ATreasureClockRunningOutUnderTheGemPackKeepsItsVerdictWhenThePackCloses) {
    GameData::timeValue = 2;
    startBoard(2);
    stage::Ptr<stage::Node> pack(
        SceneFactory::openLayer(director_->getRunningScene(), LayerTag::XianShiLibao, 0));
    ASSERT_NE(pack, nullptr);
    for (int i = 0; i < 2000 && !dialogOnBoard<AccountDuoBaoGoOn>(); ++i) steps();
    auto* board = this->board();
    ASSERT_NE(dialogOnBoard<AccountDuoBaoGoOn>(), nullptr);
    press(pack.get(), "Button_close");
    EXPECT_EQ(pack->getParent(), nullptr);
    EXPECT_EQ(this->board(), board) << "no fresh 60 s board for free";
    EXPECT_NE(dialogOnBoard<AccountDuoBaoGoOn>(), nullptr);
}

}  // namespace
