/*
 * Calls the game controller directly and checks four areas: the date text, the once-a-day reset,
 * the table that leads from a button tag to a start operation, and the continue and leave
 * operations of the pause dialog. The controller works on shared state, namely the stored
 * settings, the static GameData fields, the scheduler's time scale and the director's scene, so
 * each test sets these first and reads them back afterwards. The clock is fixed by setDate(),
 * which lets a test move between days. A started scene counts as running only after a frame, which
 * runningScene() supplies.
 */
#include "main/GameControl.h"

#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "stage/Clock.h"
#include "stage/Scheduler.h"
#include "state/Pop.h"
#include "support/GameFixture.h"

namespace {

class GameControlTest : public GameTest {
  protected:
    // A plain scene runs before each test, so a start operation has something to replace, and a
    // refused one can be recognised by "BaseScene" still running.
    void SetUp() override {
        GameTest::SetUp();
        UserData::getInstance();
        run(BaseScene::create());
        backend_->recorder().takeRequests();
    }

    std::string runningScene() {
        frames();  // replacements take effect on the next frame
        return runningContent();
    }

    GameControl* control() { return GameControl::getInstance(); }

    // Each call installs a new fixed clock. The day then stays put until the next call, however
    // many frames run.
    void setDate(int year, int month, int day) {
        director_->setClock(std::make_unique<stage::FixedClock>(stage::LocalDate{year, month, day}));
    }
};

TEST_F(GameControlTest, TheDateTextIsTheYearThenTwoDigitMonthAndDay) {
    // Both paddings are covered: month 3 and day 5 become 0305, while in 1009 only the day needs
    // its zero.
    const std::tuple<int, int, int, const char*> cases[] = {{2026, 3, 5, "20260305"},
                                                            {2026, 12, 31, "20261231"},
                                                            {1999, 1, 1, "19990101"},
                                                            {2030, 10, 9, "20301009"}};
    for (const auto& [year, month, day, text] : cases) {
        setDate(year, month, day);
        // The counts below must be exactly 1, and two cases share the year 2026, so the log of the
        // case before has to go.
        stage::Log::clear();
        EXPECT_EQ(control()->getCurrentTime(), text);
        EXPECT_EQ(logCount("year = " + std::to_string(year)), 1);
        EXPECT_EQ(logCount(text), 1);
    }
}

TEST_F(GameControlTest, TheFirstStartOfADayResetsTheDailyKeysOnce) {
    setDate(2026, 12, 23);
    // Both keys start with values the reset would not leave behind, so the checks below can tell a
    // reset from no write at all.
    settings().setBoolForKey("IsMarktoday", true);
    settings().setIntegerForKey("DaZhuanPanUseNum", 2);
    EXPECT_TRUE(control()->IsFistLoadGameToday()) << "a fresh profile's sentinel day is never today";
    EXPECT_EQ(settings().getStringForKey("LastLoadDay"), "20261223");
    EXPECT_FALSE(settings().getBoolForKey("IsMarktoday"));
    EXPECT_EQ(settings().getIntegerForKey("DaZhuanPanUseNum"), 0);

    // Later the same day: nothing is written.
    settings().setBoolForKey("IsMarktoday", true);
    // Again values that differ from the reset ones: a second reset on the same day would turn them
    // into false and 0.
    settings().setIntegerForKey("DaZhuanPanUseNum", 1);
    EXPECT_FALSE(control()->IsFistLoadGameToday());
    EXPECT_TRUE(settings().getBoolForKey("IsMarktoday"));
    EXPECT_EQ(settings().getIntegerForKey("DaZhuanPanUseNum"), 1);

    // After midnight: a new day.
    setDate(2026, 12, 24);
    EXPECT_TRUE(control()->IsFistLoadGameToday());
    EXPECT_FALSE(settings().getBoolForKey("IsMarktoday"));
}

TEST_F(GameControlTest, OnlyADayLaterThanTheLastOneSeenIsANewDay) {
    struct Step {
        int y, m, d;
        bool newDay;
        const char* why;
    };
    // The steps run in this order on one profile, and each builds on the latest day stored so far.
    // After 20261224 is stored, the 23rd and the 24th are both refused, and 20261225 is the next
    // one accepted. As the text runs from year to day in fixed width, a later day is also the
    // larger one, even over the turn of the year from 20261231 to 20270101.
    const Step steps[] = {
        {2026, 12, 23, true, "a fresh profile"},
        {2026, 12, 24, true, "the next day"},
        {2026, 12, 23, false, "the clock set back a day"},
        {2026, 12, 24, false, "and forward again to a day already seen"},
        {2026, 12, 23, false, "switching back and forth opens nothing"},
        {2026, 12, 25, true, "the next real day is not lost"},
        {2025, 12, 25, false, "a year back"},
        {2026, 12, 25, false, "and the year put right"},
        {2026, 12, 31, true, "days missed"},
        {2027, 1, 1, true, "the turn of the year"},
        {2027, 1, 1, false, "the same day in another time zone"},
        {2026, 12, 31, false, "a time zone a day behind"},
    };
    for (const auto& s : steps) {
        setDate(s.y, s.m, s.d);
        // Set again before every step, because a new day clears it. Afterwards it must be false on
        // a new day and still true on any other.
        settings().setBoolForKey("IsMarktoday", true);
        EXPECT_EQ(control()->IsFistLoadGameToday(), s.newDay) << s.why;
        EXPECT_EQ(settings().getBoolForKey("IsMarktoday"), !s.newDay) << s.why;
    }
    EXPECT_EQ(settings().getStringForKey("LastLoadDay"), "20270101") << "the latest day seen stays";
}

TEST_F(GameControlTest, AStoredDayThatCannotBeReadGivesOneNewDay) {
    setDate(2026, 12, 23);
    // The entries fail in different ways: 12345 is too short, 2026-12-22 has dashes, abcdefgh has
    // the right length but no digits, and 20261341 has month 13 and day 41. The last matters most:
    // compared as a plain number it is larger than 20261223 and would hold back the new day.
    for (const char* stored : {"12345", "", "2026-12-22", "20261341", "abcdefgh"}) {
        settings().setStringForKey("LastLoadDay", stored);
        EXPECT_TRUE(control()->IsFistLoadGameToday()) << stored;
        // The first call has replaced the unreadable text with today, so the second finds a day it
        // can compare.
        EXPECT_FALSE(control()->IsFistLoadGameToday()) << stored;
    }
}

TEST_F(GameControlTest, TheNewDayIsOnDiskWhenTheCheckReturns) {
    setDate(2026, 12, 23);
    ASSERT_TRUE(control()->IsFistLoadGameToday());
    // A second settings object reads the file itself, so a value held only in the memory of the
    // first would not be found.
    stage::UserDefault reread(settings().path());
    EXPECT_EQ(reread.getStringForKey("LastLoadDay"), "20261223");
}

TEST_F(GameControlTest, OnlyACompletedSevenDayCycleStartsOver) {
    // Each pair is the count before and after a new day: 7 starts over at 0, and every smaller
    // count stays as it is.
    const std::pair<int, int> cases[] = {{7, 0}, {6, 6}, {3, 3}, {0, 0}};
    int day = 1;
    for (const auto& [before, after] : cases) {
        settings().setIntegerForKey("LeiJiDenglu", before);
        // The days are January 4, 7, 10 and 13. Each has to be later than the one before, or the
        // check would report no new day and leave the count alone.
        day += 3;  // a few missed days do not break the cycle
        setDate(2027, 1, day);
        ASSERT_TRUE(control()->IsFistLoadGameToday());
        EXPECT_EQ(settings().getIntegerForKey("LeiJiDenglu"), after) << "from " << before;
    }
}

TEST_F(GameControlTest, TheDispatchTableHoldsTheThreeStartsInTagOrder) {
    // The tag is used as the index into this table, so the order of its entries has to match the
    // values of ClikTag.
    EXPECT_EQ(GameControl::p_fuc[0], &GameControl::ClikGameStart);
    EXPECT_EQ(GameControl::p_fuc[1], &GameControl::ClikStarJinDianMoshi);
    EXPECT_EQ(GameControl::p_fuc[2], &GameControl::ClikStarDuoBaoMoshi);

    control()->dispatchCliKButton(ClikTag::GameStart, nullptr);
    EXPECT_EQ(runningScene(), "ChooseScene");
    EXPECT_TRUE(takeEffects().empty()) << "the start button's release plays nothing";
}

TEST_F(GameControlTest, ATagOutsideTheTableIsRefused) {
    // The table has indexes 0 to 2, so 3 is the first value past its end. It has to be turned down
    // before the lookup, with one log line and no change of scene.
    control()->dispatchCliKButton(static_cast<ClikTag>(3), nullptr);
    EXPECT_EQ(runningScene(), "BaseScene");
    EXPECT_EQ(logCount("GameControl: no button operation for ClikTag 3"), 1);
}

TEST_F(GameControlTest, AClassicStartSetsTheModeAndKeepsLevelAndScore) {
    // Neither value is one a fresh game starts with, so a start that reset the level or the score
    // would show.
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
    // Mode, score and the flag all start away from what is expected, so each must be written by
    // the start itself.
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
    // The local handle keeps the layer alive after it leaves the scene, so its parent can still be
    // read below.
    auto dialog = stage::Layer::create();
    director_->getRunningScene()->addChild(dialog, 10);
    // Time scale 0 is the paused state. Were it not put back to 1, scheduled updates would stay
    // frozen after the dialog closes.
    director_->scheduler().setTimeScale(0);
    GameData::isPause = true;
    control()->PauseClikContinue(dialog.get());
    EXPECT_EQ(director_->scheduler().getTimeScale(), 1.0f);
    EXPECT_FALSE(GameData::isPause);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
}

TEST_F(GameControlTest, LeaveResetsTheGameForANewOneInEitherMode) {
    struct Case {
        int mode;
        int timeExpected;
    };
    // The remaining time depends on the mode: leaving a treasure game puts 23 back to 60, while
    // leaving a classic one keeps 23.
    for (const Case& c : {Case{2, 60}, Case{1, 23}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        GameData::mode = c.mode;
        GameData::timeValue = 23;
        GameData::score = 800;
        GameData::guanka = 4;
        GameData::isPlayToMoney = true;
        GameData::isPause = true;
        director_->scheduler().setTimeScale(0);
        // Music has to be playing before the call, or the check that it stopped would pass without
        // any effect of the operation.
        director_->audio().playBackgroundMusic(SoundManager::kBoardMusic, true);
        control()->PauseClikLeave(nullptr);
        EXPECT_EQ(GameData::timeValue, c.timeExpected);
        EXPECT_EQ(GameData::score, 0);
        EXPECT_EQ(GameData::guanka, 1);
        EXPECT_FALSE(GameData::isPlayToMoney);
        EXPECT_FALSE(GameData::isPause);
        EXPECT_EQ(GameData::mode, c.mode) << "the next start sets the mode";
        EXPECT_EQ(director_->scheduler().getTimeScale(), 1.0f);
        EXPECT_FALSE(director_->audio().isBackgroundMusicPlaying()) << "the board music is paused";
        EXPECT_EQ(runningScene(), "ChooseScene");
    }
}

TEST_F(GameControlTest, AClassicGameAfterAPausedTreasureGameIsAFreshBoardThatAnswersTaps) {
    control()->ClikStarDuoBaoMoshi(nullptr);
    frames(2);
    auto* treasure = HelloWorld::getInstance();
    ASSERT_NE(treasure, nullptr);
    // A copy of the list, so it still names the treasure blocks after the board has been replaced.
    const auto treasureBlocks = GameData::getInstance()->get_allPop();

    // Pause and continue once, then let the clock run out (from its last second).
    ASSERT_TRUE(tapName("pause"));
    ASSERT_TRUE(tapName("Button_jxyx"));
    ASSERT_FALSE(GameData::isPause);
    EXPECT_TRUE(GameData::isPlayToMoney);
    // Only the last second is left to play, which keeps the wait below short.
    treasure->time_value = 1;
    // At 60 frames a second this waits at most two seconds. The limit makes a clock that never
    // runs out fail the test and not hang it.
    for (int i = 0; i < 120 && !GameData::isDie; ++i) frames();
    ASSERT_TRUE(GameData::isDie);

    // Leave through the result dialogs to the mode choice and start a classic game there.
    for (int i = 0; i < 3 && runningContent() != "ChooseScene"; ++i) {
        if (!tapName("Button_close")) tapName("Button_qd");
        frames(2);
    }
    ASSERT_EQ(runningContent(), "ChooseScene");
    control()->ClikStarJinDianMoshi(nullptr);
    frames(2);
    ASSERT_EQ(runningContent(), "HelloWorld");

    const auto blocks = GameData::getInstance()->get_allPop();
    ASSERT_EQ(blocks.size(), 100u);
    // Compares by identity: no block of the new board may be one that the treasure game used.
    for (const auto& pop : blocks)
        EXPECT_EQ(std::count(treasureBlocks.begin(), treasureBlocks.end(), pop), 0);
    // Past the level banner a tap on a block of a group selects it.
    for (int i = 0; i < 1200 && !GameData::isCanComplet; ++i) frames();
    Pop* tapped = nullptr;
    // A tag is the row times 100 plus the column, so tag + 1 is the block to the right: 305 has
    // 306. In column 10, tag 110 leads to 111, which no block has, and the cast gives null. The
    // last matching pair found is the one tapped.
    for (const auto& pop : blocks) {
        auto* right = dynamic_cast<Pop*>(HelloWorld::getInstance()->getChildByTag(pop->getTag() + 1));
        if (right && right->getColor() == pop->getColor()) tapped = pop.get();
    }
    ASSERT_NE(tapped, nullptr);
    tap(centreOf(tapped));
    // The pair found makes 2, but more blocks of the same colour may touch it, so the group can be
    // larger.
    EXPECT_GE(GameData::getInstance()->get_ClickPop_size(), 2);
}

TEST_F(GameControlTest, WithSoundOffNoOperationMakesASound) {
    GameData::isOffMusic = true;
    auto dialog = stage::Layer::create();
    director_->getRunningScene()->addChild(dialog);
    control()->PauseClikContinue(dialog.get());
    control()->ClikStarJinDianMoshi(nullptr);
    // A frame after each start or leave lets the new scene open, so the sounds of its opening are
    // covered by the check too.
    frames();
    control()->PauseClikLeave(nullptr);
    frames();
    control()->ClikStarDuoBaoMoshi(nullptr);
    frames();
    for (const auto& r : takeAudio())
        EXPECT_TRUE(r.kind != "effect" && r.kind != "music") << r.kind << " " << r.file;
}

}  // namespace
