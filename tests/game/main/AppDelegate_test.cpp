/*
 * Runs the app's launch, background and foreground calls against a headless backend and reads the
 * outcome from the director, the settings and the recorded audio. LaunchTest keeps the fixture's
 * usual backend; LaunchWindowTest swaps in WindowedBackend, which reports no native view, so that
 * launching has to open a window. Launching comes before the other lifecycle calls, and the tests
 * run a frame before they look at the scene or its music.
 */
#include "main/AppDelegate.h"

#include "stage/AudioEngine.h"
#include "support/GameFixture.h"

namespace {

// A desktop-like backend: no render view of its own, so the game opens a window.
class WindowedBackend : public stage::headless::HeadlessBackend {
  public:
    WindowedBackend() : HeadlessBackend(stage::testing::kPhoneFrame) {}
    bool hasNativeView() const override { return false; }
    // Notes the request before the base class opens the view, so a test can compare what was asked
    // for with what the view reports.
    bool openView(const std::string& title, stage::Size frame) override {
        openedTitle = title;
        openedFrame = frame;
        return HeadlessBackend::openView(title, frame);
    }
    std::string openedTitle;
    stage::Size openedFrame;
};

class LaunchTest : public GameTest {
  protected:
    // Keeps the music alone, since other kinds of audio request come through the same list.
    std::vector<stage::headless::AudioRequest> musicRequests() {
        std::vector<stage::headless::AudioRequest> out;
        for (const auto& r : takeAudio())
            if (r.kind == "music") out.push_back(r);
        return out;
    }
};

TEST_F(LaunchTest, LaunchConfiguresTheViewAndRunsTheLoadScene) {
    AppDelegate app;
    // Both are set to values the launch must replace: 1 s a frame becomes 1/60 s, and the stats go
    // off.
    director_->setAnimationInterval(1);
    director_->setDisplayStats(true);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames();
    auto* view = director_->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDesignResolutionSize(), stage::Size(640, 1136));
    EXPECT_EQ(view->getResolutionPolicy(), stage::ResolutionPolicy::ShowAll);
    EXPECT_EQ(assetName(director_->getViewport().backdrop.image), "ui/backdrop.png");
    EXPECT_EQ(director_->getVisibleSize().height, 1136);
    EXPECT_FALSE(director_->isDisplayStats());
    EXPECT_DOUBLE_EQ(director_->getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(director_->getRunningScene(), nullptr);
    EXPECT_EQ(director_->getRunningScene()->typeName(), "LoadScene");
}

TEST_F(LaunchTest, TheMusicFlagIsReadBeforeTheFirstSceneStartsItsMusic) {
    // With music off first, no music from an earlier pass is running when the second launch is
    // expected to make its one request.
    for (bool music : {false, true}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        sfunityoffline::setMusicEnabled(music);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        frames();
        EXPECT_EQ(GameData::isOffMusic, !music);
        auto requests = musicRequests();
        if (music) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(assetName(requests[0].file), "pop/sound/BGM_gkw.mp3");
            EXPECT_TRUE(requests[0].loop);
        } else {
            EXPECT_TRUE(requests.empty());
        }
    }
}

TEST_F(LaunchTest, TheFirstSceneSeedsAFreshProfile) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(settings().getStringForKey("LastLoadDay"), "12345");
    // The stored gems and the running game's copy must agree from the first scene on.
    EXPECT_EQ(settings().getIntegerForKey("UserStone"), 36);
    EXPECT_EQ(GameData::money, 36);
}

TEST_F(LaunchTest, BackgroundStopsTheFrameLoopAndForegroundStartsItWithNothingElse) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames(3);
    // Empties the recorder, so the later check sees only what was requested from the move to the
    // background onwards.
    backend_->recorder().takeRequests();
    auto frame = director_->getTotalFrames();
    bool playing = director_->audio().isBackgroundMusicPlaying();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director_->isAnimating());
    // The test asks for five frames, but a stopped loop must not count any of them.
    frames(5);
    EXPECT_EQ(director_->getTotalFrames(), frame);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director_->isAnimating());
    frames();
    EXPECT_EQ(director_->getTotalFrames(), frame + 1);
    EXPECT_TRUE(backend_->recorder().takeRequests().empty()) << "music and effects are left alone";
    EXPECT_EQ(director_->audio().isBackgroundMusicPlaying(), playing);
}

class LaunchWindowTest : public GameTest {
  protected:
    // Supplies the object behind backend_, which is what makes the static_cast to WindowedBackend
    // in these tests valid.
    std::unique_ptr<stage::headless::HeadlessBackend> makeBackend() override {
        return std::make_unique<WindowedBackend>();
    }
};

TEST_F(LaunchWindowTest, WithoutANativeViewTheGameOpensAPhoneShapedWindow) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* windowed = static_cast<WindowedBackend*>(backend_);
    ASSERT_NE(director_->getOpenGLView(), nullptr);
    EXPECT_EQ(director_->getOpenGLView()->getTitle(), "My Game");
    EXPECT_EQ(director_->getOpenGLView()->getFrameSize(), stage::Size(320, 568));
    EXPECT_EQ(windowed->openedTitle, "My Game");
    EXPECT_EQ(windowed->openedFrame, stage::Size(320, 568));
    // The whole design shows, fitted into the window.
    EXPECT_EQ(director_->getVisibleSize(), stage::Size(640, 1136));
    // 320/640 and 568/1136 are both 0.5, so the design fills the window with no bars.
    EXPECT_EQ(director_->getViewport().area, stage::Rect(0, 0, 320, 568));
}

TEST_F(LaunchWindowTest, TheHostChoosesTheWindowSizeAndTheWholeDesignStillShows) {
    AppDelegate app;
    // Has to come before the launch, because the window is opened there.
    app.setWindowSize({1280, 720});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(static_cast<WindowedBackend*>(backend_)->openedFrame, stage::Size(1280, 720));
    EXPECT_EQ(director_->getVisibleSize(), stage::Size(640, 1136));
    // The height limits the scale: 720/1136 is about 0.634, so the width is 640 * 0.634, rounded
    // to 406, and the rest is split evenly, (1280 - 406) / 2 = 437 on each side.
    EXPECT_EQ(director_->getViewport().area, stage::Rect(437, 0, 406, 720));
}

}  // namespace
