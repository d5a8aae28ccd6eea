/*
 * Covers the pause dialog twice: StopLayerTest puts it over a bare scene with a counting step and
 * a touch listener, and PauseOverBoardTest opens it from a real board. Pausing rests on the
 * director's scheduler, whose time scale is 0 while the dialog is up and must be 1 again once the
 * player continues or leaves. Touches still work the dialog at scale 0, but must not get to the
 * board below. The language switch is checked through the images that are drawn.
 */
#include "dialogs/StopLayer.h"

#include <map>
#include <string>

#include "app/Language.h"
#include "app/SceneFactory.h"
#include "main/GameControl.h"
#include "stage/DrawList.h"
#include "stage/Scheduler.h"
#include "state/Pop.h"
#include "support/GameFixture.h"

namespace {

// Opens the pause dialog the way the board's pause button does, over a scene with a ticking step.
class StopLayerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        UserData::getInstance();
        scene_ = BaseScene::create();
        board_ = stage::Node::create();
        scene_->addChild(board_);
        // 0.05 s makes 20 steps a second at full speed, so steps_ shows whether scaled time
        // reaches the board.
        board_->schedule([this](float) { ++steps_; }, 0.05f, "step");
        auto touches = stage::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](stage::Touch*, stage::Event*) {
            ++boardTouches_;
            return true;
        };
        // Scene graph priority lets nodes above board_ take a touch first, so boardTouches_ rises
        // only for touches that the dialog lets through.
        director_->eventDispatcher().addEventListenerWithSceneGraphPriority(touches, board_.get());
        run(scene_);
        pause();
    }

    void pause() {
        GameData::isPause = true;
        dialog_ = StopLayer::create();
        ASSERT_NE(dialog_, nullptr);
        scene_->addChild(dialog_, 10);
        // A step may have run before the scale drops to 0, so the counter and the recorded sounds
        // are cleared only after that and one more frame.
        director_->scheduler().setTimeScale(0);
        frames();
        backend_->recorder().takeRequests();
        steps_ = 0;
    }

    stage::Ptr<BaseScene> scene_;
    stage::Ptr<stage::Node> board_;
    stage::Ptr<StopLayer> dialog_;
    int steps_ = 0;
    int boardTouches_ = 0;
};

TEST_F(StopLayerTest, ButtonsGetTheirTags) {
    const std::pair<const char*, int> tags[] = {
        {"Button_close", 0}, {"Button_lkyx", 1}, {"Button_jxyx", 2}, {"Button_lang", 3}};
    for (const auto& [name, tag] : tags) {
        auto* b = findDeep(dialog_.get(), name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->getTag(), tag) << name;
    }
}

TEST_F(StopLayerTest, TheBoardStandsStillAndIgnoresTouchesUnderTheDialog) {
    frames(60);
    EXPECT_EQ(steps_, 0);
    tap({20, 20});
    tap({320, 300});
    EXPECT_EQ(boardTouches_, 0);
}

TEST_F(StopLayerTest, CloseAndContinueResumeTheBoardAtFullSpeed) {
    for (const char* name : {"Button_close", "Button_jxyx"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tapName(name));
        EXPECT_EQ(dialog_->getParent(), nullptr);
        EXPECT_FALSE(GameData::isPause);
        EXPECT_EQ(director_->scheduler().getTimeScale(), 1.0f);
        // One click on touch began, one from the controller on release.
        EXPECT_EQ(takeEffects(),
                  (std::vector<std::string>{"pop/sound/btn_click.mp3", "pop/sound/btn_click.mp3"}));
        frames(60);
        EXPECT_EQ(steps_, 20) << "a 0.05 s step fires 20 times a second again";
        tap({20, 20});
        EXPECT_EQ(boardTouches_, 1);
        boardTouches_ = 0;
        // The button has closed the dialog, so the next pass needs a new one; pause() also sets
        // steps_ back to 0.
        pause();
    }
}

TEST_F(StopLayerTest, LeaveGoesToTheModeChoiceWithTheGameReset) {
    GameData::mode = 2;
    // The clock, score and guanka start away from 60, 0 and 1, so the checks below can tell a
    // reset from a game left as it was.
    GameData::timeValue = 23;
    GameData::score = 900;
    GameData::guanka = 3;
    ASSERT_TRUE(tapName("Button_lkyx"));
    frames();
    EXPECT_EQ(runningContent(), "ChooseScene");
    // The scale belongs to the director's scheduler and outlives the scene; left at 0, it would
    // freeze the mode choice too.
    EXPECT_EQ(director_->scheduler().getTimeScale(), 1.0f);
    EXPECT_FALSE(GameData::isPause);
    EXPECT_EQ(GameData::timeValue, 60);
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::guanka, 1);
}

TEST_F(StopLayerTest, ACancelledPressOnlyClicks) {
    auto* close = findDeep(dialog_.get(), "Button_close");
    ASSERT_NE(close, nullptr);
    director_->touchBegan(centreOf(close));
    director_->touchCancelled();
    frames();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
    EXPECT_NE(dialog_->getParent(), nullptr);
    EXPECT_TRUE(GameData::isPause);
    EXPECT_EQ(director_->scheduler().getTimeScale(), 0.0f);
}

// The pause dialog over a real treasure board, opened by the board's pause button.
class PauseOverBoardTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        UserData::getInstance();
        run(BaseScene::create());
        GameControl::getInstance()->ClikStarDuoBaoMoshi(nullptr);
        frames(2);
        ASSERT_EQ(runningContent(), "HelloWorld");
    }

    // Taps the first block of a group of two or more twice, starting its removal; false when none.
    bool startARemoval() {
        // A container of its own, so the taps below cannot change it while the loops walk through
        // it.
        auto blocks = GameData::getInstance()->get_allPop();
        for (const auto& pop : blocks) {
            // A tag packs two grid coordinates as r * 100 + c: 305 gives r 3 and c 5.
            int r = pop->getTag() / 100, c = pop->getTag() % 100;
            for (const auto& other : blocks) {
                int dr = other->getTag() / 100 - r, dc = other->getTag() % 100 - c;
                // A distance of 1 keeps only side neighbours: 305 and 405 pass, 305 and 406 give
                // 2, and a block against itself gives 0.
                if (other->getColor() != pop->getColor() || std::abs(dr) + std::abs(dc) != 1) continue;
                tap(centreOf(pop.get()));
                tap(centreOf(pop.get()));
                return GameData::is_remove;
            }
        }
        return false;
    }

    // Searches the direct children of the running scene, so it returns null once the dialog has
    // been closed.
    StopLayer* dialog() {
        for (const auto& child : director_->getRunningScene()->getChildren())
            if (auto* stop = dynamic_cast<StopLayer*>(child.get())) return stop;
        return nullptr;
    }
};

TEST_F(PauseOverBoardTest, ThePauseButtonFreezesTheClockAndTheRemovalUntilContinue) {
    frames(120);
    ASSERT_TRUE(startARemoval());
    const int selected = GameData::getInstance()->get_ClickPop_size();
    ASSERT_TRUE(tapName("pause"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getLocalZOrder(), 10);
    EXPECT_EQ(director_->scheduler().getTimeScale(), 0.0f);
    // Read after the pause, since the clock may still tick up to that point.
    const int clock = GameData::timeValue;

    frames(180);
    EXPECT_EQ(GameData::timeValue, clock) << "the treasure clock stands still";
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), selected) << "the removal step stands still";

    ASSERT_TRUE(tapName("Button_jxyx"));
    EXPECT_EQ(dialog(), nullptr);
    frames(120);
    EXPECT_LT(GameData::timeValue, clock) << "the clock runs on from where it stood";
    EXPECT_FALSE(GameData::is_remove) << "the removal has finished";
}

// The images of the frame drawn now that come in a language: how many in each.
std::map<std::string, int> wordedImagesDrawn(stage::Director& director) {
    stage::DrawList list;
    director.collectDrawList(list);
    // An entry appears at its first match, so a language without images has no entry at all; the
    // count() checks and whole-map comparisons below depend on that.
    std::map<std::string, int> out;
    for (const auto& c : list.commands()) {
        const std::string& path = c.image.str();
        // The slashes on both sides keep "en" from matching inside a longer folder name.
        for (const char* language : {"zh-CN", "en"})
            if (path.find(std::string("/lang/") + language + "/") != std::string::npos) ++out[language];
    }
    return out;
}

TEST_F(PauseOverBoardTest, TheLanguageSwitchShowsTheBoardAndTheDialogInTheOtherLanguageAtOnceAndKeepsIt) {
    ASSERT_TRUE(tapName("pause"));
    frames();
    const auto before = wordedImagesDrawn(*director_);
    ASSERT_GT(before.count("zh-CN"), 0u);
    ASSERT_EQ(before.count("en"), 0u);

    ASSERT_TRUE(tapName("Button_lang"));
    // If 7 Chinese images were drawn before, the map must now hold "en" with 7 and nothing else;
    // one image left behind would add a "zh-CN" entry.
    EXPECT_EQ(wordedImagesDrawn(*director_), (std::map<std::string, int>{{"en", before.at("zh-CN")}}))
        << "every worded image of the board and the dialog, and no other";
    EXPECT_EQ(Language::current(), "en");
    EXPECT_EQ(settings().getStringForKey("Language"), "en");
    EXPECT_NE(dialog(), nullptr) << "the dialog stays open";
    EXPECT_EQ(director_->scheduler().getTimeScale(), 0) << "and the board stays paused";

    ASSERT_TRUE(tapName("Button_lang"));
    EXPECT_EQ(wordedImagesDrawn(*director_), before);
    EXPECT_EQ(settings().getStringForKey("Language"), "zh-CN");
}

}  // namespace
