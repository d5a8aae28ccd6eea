/*
 * Runs the mode choice as the live scene and taps its buttons by name, then checks the result in
 * the stored settings, the static GameData fields, the dialogs on the scene and the recorded
 * sounds. SetUp marks today's sign-in as seen, so a test starts without that dialog unless it
 * rewrites the stored day. Most tests go through visit(), which opens a new scene and clears the
 * recorder; the music tests start the scene themselves. A change of scene shows only after a frame
 * has run, so frames() stands between a tap and a check of the running content.
 */
#include "main/ChooseScene.h"

#include "app/SceneFactory.h"
#include "main/GameControl.h"
#include "stage/Clock.h"
#include "stage/DrawList.h"
#include "stage/Label.h"
#include "stage/ui/Widget.h"
#include "support/GameFixture.h"

namespace {

class ChooseSceneTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        UserData::getInstance();  // the load scene seeds the profile first
        // Today's sign-in has been seen, so no dialog covers the buttons.
        settings().setStringForKey("LastLoadDay", GameControl::getInstance()->getCurrentTime());
    }

    // Opens the mode choice as the running scene.
    ChooseScene* visit() {
        // A test may call this several times. The first call finds no running scene and starts the
        // director, later calls replace the scene, and the pointer from an earlier call must not
        // be used after that.
        auto scene = ChooseScene::create();
        EXPECT_NE(scene, nullptr);
        if (director_->getRunningScene())
            director_->replaceScene(scene);
        else
            director_->runWithScene(scene);
        frames();
        // Drops the sounds recorded while the scene opened, so that takeEffects() later returns
        // only what the test's own taps caused.
        backend_->recorder().takeRequests();
        return scene.get();
    }

    // Searches the running scene afresh on each call. The result is null both when the name is
    // missing and when the node is not a button.
    stage::ui::Button* button(const char* name) {
        return dynamic_cast<stage::ui::Button*>(findDeep(director_->getRunningScene(), name));
    }

    // Dialogs added straight to the scene (the layout root is a plain node).
    std::vector<stage::Node*> dialogs() {
        // Collects direct children in child order. The tests rely on this order when they take
        // back() as the dialog opened last.
        std::vector<stage::Node*> out;
        for (const auto& child : director_->getRunningScene()->getChildren())
            if (dynamic_cast<BaseLayer*>(child.get())) out.push_back(child.get());
        return out;
    }

    // Counts the dialogs of class type on the scene.
    long dialogsOf(const std::string& type) {
        // The list is kept in a variable because begin() and end() must come from the same vector,
        // and each dialogs() call returns a new one.
        auto all = dialogs();
        return std::count_if(all.begin(), all.end(), [&](stage::Node* d) { return d->typeName() == type; });
    }
};

TEST_F(ChooseSceneTest, TheSignInOpensByItselfOnTheFirstVisitOfADayOnly) {
    settings().setStringForKey("LastLoadDay", "12345");  // a fresh install
    // The last column says whether the sign-in opens: yes on the 23rd, no on a second visit that
    // day, yes again on the 24th.
    const std::tuple<stage::LocalDate, const char*, bool> visits[] = {
        {{2026, 12, 23}, "20261223", true},
        {{2026, 12, 23}, "20261223", false},
        {{2026, 12, 24}, "20261224", true},
    };
    for (const auto& [date, text, opens] : visits) {
        // The clock is set before the visit because the scene compares the day while it opens.
        director_->setClock(std::make_unique<stage::FixedClock>(date));
        visit();
        EXPECT_EQ(settings().getStringForKey("LastLoadDay"), text);
        EXPECT_EQ(dialogsOf("MarkLayer"), opens ? 1 : 0) << text;
    }
}

TEST_F(ChooseSceneTest, ButtonsGetTheirTagsAndPulse) {
    visit();
    const std::pair<const char*, int> tags[] = {{"Button_mark", 0},      {"Button_LBshouchong", 1},
                                                {"Button_LBxinshou", 2}, {"Button_jdms", 3},
                                                {"Button_dbms", 4},      {"Button_shop", 5}};
    for (const auto& [name, tag] : tags) {
        auto* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->getTag(), tag) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        // One running action is the pulse itself. A pulse started twice on the same button would
        // give 2.
        EXPECT_EQ(b->getNumberOfRunningActions(), 1u) << name;
    }
    frames(30);  // half a second into the 0.8 s growth
    // Half a second is 0.5 / 0.8, or 62.5 percent, of the growth. Only a lower bound is checked,
    // since visit() has run a frame as well.
    EXPECT_GT(button("Button_jdms")->getScale(), 1.05f);
}

// Under a dialog nobody can press the buttons: they hold still, and pulse again once it closes.
TEST_F(ChooseSceneTest, ButtonsHoldTheirPulseWhileADialogCoversThem) {
    auto* scene = visit();
    SceneFactory::openLayer(scene, LayerTag::Shop);
    // One frame lets the scene notice the dialog before the held scale is read.
    frames();
    const float held = button("Button_jdms")->getScale();
    frames(20);
    EXPECT_EQ(button("Button_jdms")->getScale(), held);
    // dialogs() returns its own vector, so removing nodes here does not disturb the loop over
    // them.
    for (stage::Node* dialog : dialogs()) dialog->removeFromParent();
    frames(20);
    EXPECT_NE(button("Button_jdms")->getScale(), held);
}

TEST_F(ChooseSceneTest, BoughtPacksHideTheirButtonsOnEveryVisit) {
    settings().setBoolForKey("IsBuyXinshou", true);
    visit();
    EXPECT_FALSE(button("Button_LBxinshou")->isVisible());
    EXPECT_TRUE(button("Button_LBshouchong")->isVisible());
    // A hidden button gets no pulse, so its action count is 0 where a shown button has 1.
    EXPECT_EQ(button("Button_LBxinshou")->getNumberOfRunningActions(), 0u);
}

TEST_F(ChooseSceneTest, UpdateShowHidesWhatWasJustBoughtAndNeverShowsAButton) {
    auto* scene = visit();
    settings().setBoolForKey("IsBuyXinshou", true);
    scene->UpdateShow();
    EXPECT_FALSE(button("Button_LBxinshou")->isVisible());
    EXPECT_TRUE(button("Button_LBshouchong")->isVisible());
    // Taking the purchase back is the telling step: an update that worked both ways would show the
    // button again here.
    settings().setBoolForKey("IsBuyXinshou", false);
    scene->UpdateShow();
    EXPECT_FALSE(button("Button_LBxinshou")->isVisible());
}

TEST_F(ChooseSceneTest, TheUserIdLabelSitsBottomRight) {
    sfunityoffline::setUserIdOverride(48151623);
    visit();
    stage::Label* label = nullptr;
    // The label is found by its type, not by name. If the scene held several labels as direct
    // children, the last one would be taken.
    for (const auto& child : director_->getRunningScene()->getChildren())
        if (auto* l = dynamic_cast<stage::Label*>(child.get())) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "用户id:48151623");
    EXPECT_EQ(label->getSystemFontName(), "");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 36);
    // The position is counted from the bottom left corner: with a visible width of 720 the label
    // would sit at x 520, y 40.
    EXPECT_EQ(label->getPosition(), stage::Vec2(director_->getVisibleSize().width - 200, 40));
}

TEST_F(ChooseSceneTest, TheLanguageSwitchRewritesTheUserIdAndShowsTheOtherArtAtOnce) {
    sfunityoffline::setUserIdOverride(7);
    visit();
    auto* label = dynamic_cast<stage::Label*>(director_->getRunningScene()->getChildByName("Text_userId"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "用户id:7");
    auto* classic = button("Button_jdms");
    ASSERT_NE(classic, nullptr);

    ASSERT_TRUE(tapName("Button_lang"));
    // This is the label fetched before the tap, so the switch has to rewrite the existing node and
    // not put a new one in its place.
    EXPECT_EQ(label->getString(), "Player ID: 7");
    stage::DrawList list;
    director_->collectDrawList(list);
    bool englishClassic = false;
    // Looks through what would really be drawn. Only the end of the path is compared, so it does
    // not matter where the resource folder lies.
    for (const auto& c : list.commands())
        englishClassic = englishClassic || c.image.str().ends_with("/lang/en/ui/btn_classic.png");
    EXPECT_TRUE(englishClassic);
    EXPECT_EQ(runningContent(), "ChooseScene") << "the switch stays on the scene";
}

TEST_F(ChooseSceneTest, TheTreasureFeeIsTakenWhenThePlayerHasTenGems) {
    // addUserStone takes a difference, so this lands on exactly 10 from any start: with 36 gems it
    // adds -26.
    UserData::getInstance()->addUserStone(10 - UserData::getInstance()->getUserStone());
    visit();
    waitOutTouchQuiet();
    ASSERT_TRUE(tapName("Button_dbms"));
    frames();
    // The fee of 10 has to reach all three places: the user data, the GameData copy and the stored
    // setting.
    EXPECT_EQ(UserData::getInstance()->getUserStone(), 0);
    EXPECT_EQ(GameData::money, 0);
    EXPECT_EQ(settings().getIntegerForKey("UserStone"), 0);
    EXPECT_EQ(GameData::mode, 2);
    EXPECT_EQ(runningContent(), "HelloWorld");
}

TEST_F(ChooseSceneTest, NineGemsOpenTheLimitedTimePackInsteadOfABoard) {
    // One gem below the fee, the nearest amount that must be turned down.
    UserData::getInstance()->addUserStone(9 - UserData::getInstance()->getUserStone());
    visit();
    // Counted first, so that the check below is about the one dialog the tap adds.
    size_t before = dialogs().size();
    waitOutTouchQuiet();
    ASSERT_TRUE(tapName("Button_dbms"));
    frames();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), 9);
    EXPECT_EQ(runningContent(), "ChooseScene");
    ASSERT_EQ(dialogs().size(), before + 1);
    EXPECT_EQ(dialogs().back()->typeName(), "ChooseceneXSLB");
    // This dialog goes in at order 11, while those opened by the menu buttons sit at 0.
    EXPECT_EQ(dialogs().back()->getLocalZOrder(), 11);
}

TEST_F(ChooseSceneTest, TheClassicButtonStartsAClassicBoard) {
    visit();
    ASSERT_TRUE(tapName("Button_jdms"));
    frames();
    EXPECT_EQ(GameData::mode, 1);
    EXPECT_EQ(runningContent(), "HelloWorld");
    // One click on touch began, one from the controller on release.
    EXPECT_EQ(takeEffects(),
              (std::vector<std::string>{"pop/sound/btn_click.mp3", "pop/sound/btn_click.mp3"}));
}

TEST_F(ChooseSceneTest, DialogButtonsOpenTheirDialogsOnTheScene) {
    const std::pair<const char*, const char*> cases[] = {{"Button_mark", "MarkLayer"},
                                                         {"Button_shop", "ShopLayer"},
                                                         {"Button_LBshouchong", "ShouChongLibaoLayer"},
                                                         {"Button_LBxinshou", "XinShouLiBaoLayer"}};
    for (const auto& [name, dialog] : cases) {
        SCOPED_TRACE(name);
        // Every case opens a new scene, so the dialog of the case before is gone and cannot cover
        // the next button.
        visit();
        size_t before = dialogs().size();
        ASSERT_TRUE(tapName(name));
        ASSERT_EQ(dialogs().size(), before + 1);
        EXPECT_EQ(dialogs().back()->typeName(), dialog);
        EXPECT_EQ(dialogs().back()->getLocalZOrder(), 0);
    }
}

TEST_F(ChooseSceneTest, ACancelledPressOnlyClicks) {
    visit();
    auto* classic = button("Button_jdms");
    director_->touchBegan(centreOf(classic));
    director_->touchCancelled();
    frames();
    // The press alone gives one click. A full tap on this button gives two, so the single entry
    // shows that the release action did not run.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
    EXPECT_EQ(runningContent(), "ChooseScene");

    auto start = centreOf(button("Button_dbms"));
    director_->touchBegan(start);
    director_->touchEnded({5, 5});  // released outside the button
    frames();
    EXPECT_EQ(runningContent(), "ChooseScene");
    // The 36 gems of the fresh profile are untouched. Had the treasure start run, 26 would be
    // left.
    EXPECT_EQ(UserData::getInstance()->getUserStone(), 36);
}

TEST_F(ChooseSceneTest, WithSoundOffThereIsNoMusicButButtonsStillWork) {
    GameData::isOffMusic = true;
    // visit() is not used here because it would throw away the sounds of the opening, which this
    // test has to see.
    auto scene = ChooseScene::create();
    director_->runWithScene(scene);
    frames();
    ASSERT_TRUE(tapName("Button_jdms"));
    frames();
    EXPECT_EQ(runningContent(), "HelloWorld");
    // Other kinds of audio request may occur; only a started effect or piece of music fails the
    // test.
    for (const auto& r : takeAudio())
        EXPECT_TRUE(r.kind != "effect" && r.kind != "music") << r.kind << " " << r.file;
}

TEST_F(ChooseSceneTest, WithSoundOnTheMenuMusicLoops) {
    auto scene = ChooseScene::create();
    director_->runWithScene(scene);
    frames();
    EXPECT_EQ(assetName(director_->audio().currentMusic()), "pop/sound/BGM_gkw.mp3");
    EXPECT_TRUE(director_->audio().isBackgroundMusicPlaying());
}

}  // namespace
