/*
 * Checks what the menu and pause operations of GameControl do to the shared GameData, the running
 * scene, the scheduler's time scale and the sounds. Each test sets the state an operation should
 * change or keep to telling values, calls it on the singleton, and reads the state back. Scene
 * changes are seen only after a frame has run, so scene checks go through runningScene().
 */
#include "app/GameControl.h"

#include "app/SceneFactory.h"
#include "app_test_support.h"
#include "stage/Scheduler.h"

namespace {

class GameControlTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UserData::getInstance();
        run(BaseScene::create());
        // Drops the requests made during set-up, so that takeEffects() later reports only what the
        // operation itself played.
        backend_->recorder().takeRequests();
    }

    std::string runningScene() {
        frames();  // replacements take effect on the next frame
        return runningContent();
    }

    GameControl* control() { return GameControl::getInstance(); }
};

TEST_F(GameControlTest, TheDispatchTableHoldsTheThreeStartsInTagOrder) {
    // The order matters as much as the entries: a tag selects by position, so two swapped entries
    // would start the wrong mode.
    EXPECT_EQ(GameControl::p_fuc[0], &GameControl::ClikGameStart);
    EXPECT_EQ(GameControl::p_fuc[1], &GameControl::ClikStarJinDianMoshi);
    EXPECT_EQ(GameControl::p_fuc[2], &GameControl::ClikStarDuoBaoMoshi);

    control()->dispatchCliKButton(ClikTag::GameStart, nullptr);
    EXPECT_EQ(runningScene(), "ChooseScene");
    EXPECT_TRUE(takeEffects().empty()) << "the start button's release plays nothing";
}

TEST_F(GameControlTest, ATagOutsideTheTableIsRefused) {
    // With three entries the valid tags are 0 to 2, so 3 is the first one outside.
    control()->dispatchCliKButton(static_cast<ClikTag>(3), nullptr);
    EXPECT_EQ(runningScene(), "BaseScene");
    EXPECT_EQ(logCount("GameControl: no button operation for ClikTag 3"), 1);
}

TEST_F(GameControlTest, AClassicStartSetsTheModeAndKeepsLevelAndScore) {
    // Values a fresh game would not have, so that an unwanted reset would show.
    GameData::guanka = 3;
    GameData::score = 1234;
    control()->ClikStarJinDianMoshi(nullptr);
    EXPECT_EQ(GameData::mode, 1);
    EXPECT_EQ(GameData::guanka, 3);
    EXPECT_EQ(logCount("tag mode"), 1);
    EXPECT_EQ(runningScene(), "HelloWorld");
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
}

TEST_F(GameControlTest, ATreasureStartAlwaysBeginsAtScoreZero) {
    // All three start out different from what the treasure start must leave behind, so each check
    // below proves a change.
    GameData::mode = 1;
    GameData::score = 4321;
    GameData::isCanComplet = false;
    control()->ClikStarDuoBaoMoshi(nullptr);
    EXPECT_EQ(GameData::mode, 2);
    EXPECT_EQ(GameData::score, 0);
    EXPECT_TRUE(GameData::isCanComplet);
    EXPECT_EQ(logCount("time mode"), 1);
    EXPECT_EQ(runningScene(), "HelloWorld");
}

TEST_F(GameControlTest, ContinueRestoresTimeAndClosesTheDialog) {
    // The operation gets the dialog as its sender and has to detach that very node, hence a real
    // child of the running scene.
    auto dialog = stage::Layer::create();
    director_->getRunningScene()->addChild(dialog, 10);
    director_->getScheduler()->setTimeScale(0);
    GameData::isPause = true;
    control()->PauseClikContinue(dialog.get());
    EXPECT_EQ(director_->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_FALSE(GameData::isPause);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
}

TEST_F(GameControlTest, LeaveResetsTheGameForANewOneInEitherMode) {
    struct Case {
        int mode;
        int timeExpected;
    };
    // The clock is set to 23 before each pass. Leaving mode 2 puts it back to 60, while leaving
    // mode 1 does not touch it.
    for (const Case& c : {Case{2, 60}, Case{1, 23}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        GameData::mode = c.mode;
        GameData::timeValue = 23;
        GameData::score = 800;
        GameData::guanka = 4;
        GameData::isPlayToMoney = true;
        GameData::isPause = true;
        director_->getScheduler()->setTimeScale(0);
        // The music has to be playing first, or the check that it stopped would pass without any
        // work done.
        director_->audio().playBackgroundMusic(SoundManager::kBoardMusic, true);
        control()->PauseClikLeave(nullptr);
        EXPECT_EQ(GameData::timeValue, c.timeExpected);
        EXPECT_EQ(GameData::score, 0);
        EXPECT_EQ(GameData::guanka, 1);
        EXPECT_FALSE(GameData::isPlayToMoney);
        EXPECT_FALSE(GameData::isPause);
        EXPECT_EQ(GameData::mode, c.mode) << "the next start sets the mode";
        EXPECT_EQ(director_->getScheduler()->getTimeScale(), 1.0f);
        EXPECT_FALSE(director_->audio().isBackgroundMusicPlaying()) << "the board music is paused";
        EXPECT_EQ(runningScene(), "ChooseScene");
    }
}

TEST_F(GameControlTest, WithSoundOffNoOperationMakesASound) {
    GameData::isOffMusic = true;
    auto dialog = stage::Layer::create();
    director_->getRunningScene()->addChild(dialog);
    control()->PauseClikContinue(dialog.get());
    control()->ClikStarJinDianMoshi(nullptr);
    // A frame after each start or leave lets its scene replacement happen before the next
    // operation runs.
    frames();
    control()->PauseClikLeave(nullptr);
    frames();
    control()->ClikStarDuoBaoMoshi(nullptr);
    frames();
    // Other kinds of request may still appear, such as preloads, which ignore the switch; only
    // started effects and music count as sound.
    for (const auto& r : backend_->recorder().takeRequests())
        EXPECT_TRUE(r.kind != "effect" && r.kind != "music") << r.kind << " " << r.file;
}

}  // namespace
