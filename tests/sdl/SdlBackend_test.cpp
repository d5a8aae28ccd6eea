// The window backend on SDL's dummy video and audio drivers: the window, the mouse as the touch,
// the back key and the lifecycle.
#include "stage/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Fixtures.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/sdl/EventPump.h"
#include "support/ScratchDir.h"

namespace {

// Runs a real director on the SDL backend. The helpers only queue SDL events; nothing reaches the
// scene until a test calls pump() on an EventPump of its own, so a whole gesture can be queued
// first and handled in one go.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zero keeps a driver already set in the environment. Both variables must be in place
        // before the backend is built, as SDL reads them when it initialises.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto backend = std::make_unique<stage::sdl::SdlBackend>();
        // Taken before the move below, which hands ownership to the director; the raw pointer is
        // good only while director_ lives.
        sdl_ = backend.get();
        ASSERT_TRUE(sdl_->ok());
        director_ = std::make_unique<stage::Director>(std::move(backend));
        auto view = stage::RenderView::create("My Game");
        director_->setOpenGLView(view);
        // Half the design size on both axes, so the picture fills the window without bands and one
        // pixel is two design units.
        view->setFrameSize(320, 568);
        view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ShowAll);
        scene_ = stage::Scene::create();
        director_->runWithScene(scene_);
        director_->mainLoop(1.0 / 60);
    }

    // SDL copies the event into its queue, so passing a local is fine.
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    // Takes window pixels with y down. A motion event leaves its button state unset, so only an
    // earlier press in the queue makes it a drag.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // Queues the notice SDL sends after a size change; the helper does not resize the window
    // itself.
    void resize(int w, int h) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = w;
        e.window.data2 = h;
        push(e);
    }
    // Records the touches the scene receives, as "began x,y" (whole design units), "moved", "ended".
    std::vector<std::string>& recordTouches() {
        auto listener = stage::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](stage::Touch* t, stage::Event*) {
            touches_.push_back("began " + std::to_string(int(t->getLocation().x)) + "," +
                               std::to_string(int(t->getLocation().y)));
            return true;
        };
        listener->onTouchMoved = [this](stage::Touch*, stage::Event*) { touches_.push_back("moved"); };
        listener->onTouchEnded = [this](stage::Touch* t, stage::Event*) {
            touches_.push_back("ended " + std::to_string(int(t->getLocation().x)) + "," +
                               std::to_string(int(t->getLocation().y)));
        };
        director_->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene_.get());
        // A reference, so touches pumped later show up in what the caller already holds.
        return touches_;
    }
    // Declared before director_ and scene_, and so destroyed after them: the listener writes here
    // through this.
    std::vector<std::string> touches_;

    stage::sdl::SdlBackend* sdl_ = nullptr;
    std::unique_ptr<stage::Director> director_;
    stage::Ptr<stage::Scene> scene_;
};

}  // namespace

TEST_F(SdlBackendTest, OpensAResizableWindowWithTheTitleAndFrameSize) {
    ASSERT_NE(sdl_->window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl_->window()), "My Game");
    EXPECT_EQ(sdl_->frameSize(), (stage::Size{320, 568}));
    EXPECT_TRUE(SDL_GetWindowFlags(sdl_->window()) & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(sdl_->hasNativeView());
}

TEST_F(SdlBackendTest, MapsWindowPixelsToDesignUnitsWithYUpAndDropsPressesInTheBands) {
    // A landscape window: the picture is 160 × 284 pixels at x 240, bands of backdrop on both sides.
    director_->getOpenGLView()->setFrameSize(640, 284);
    // ShowAll takes the smaller of 640/640 and 284/1136, which is 0.25. The picture is 640 × 0.25
    // = 160 wide and starts at (640 - 160) / 2 = 240, with one pixel worth four design units.
    ASSERT_EQ(director_->getViewport().area, (stage::Rect{240, 0, 160, 284}));
    auto& seen = recordTouches();
    stage::sdl::EventPump pump(*sdl_, *director_, {});
    mouse(SDL_MOUSEBUTTONDOWN, 100, 142);  // left band
    mouse(SDL_MOUSEBUTTONUP, 100, 142);
    mouse(SDL_MOUSEBUTTONDOWN, 639, 0);  // right band
    mouse(SDL_MOUSEBUTTONUP, 639, 0);
    // The picture covers columns 240 to 399. The centre of column 400 would be design x (400.5 -
    // 240) × 4 = 642, beyond the width of 640.
    mouse(SDL_MOUSEBUTTONDOWN, 400, 142);  // the first band pixel past the picture's right edge
    mouse(SDL_MOUSEBUTTONUP, 400, 142);
    ASSERT_TRUE(pump.pump());
    EXPECT_TRUE(seen.empty());
    // Pixel centres: (240.5, 283.5) is design (2, 2); a touch that began on the picture is followed
    // into a band, where it ends outside the design area.
    mouse(SDL_MOUSEBUTTONDOWN, 240, 283);
    mouse(SDL_MOUSEMOTION, 320, 142);
    // x is (20.5 - 240) × 4 = -878 and y is (284 - 142.5) × 4 = 566: the release is reported where
    // it happened, not clamped to the design area.
    mouse(SDL_MOUSEBUTTONUP, 20, 142);
    ASSERT_TRUE(pump.pump());
    EXPECT_EQ(seen, (std::vector<std::string>{"began 2,2", "moved", "ended -878,566"}));
}

// Queues touches, near misses and keys together, so the one list checks both what is reported and
// in which order.
TEST_F(SdlBackendTest, TurnsTheLeftMouseButtonIntoTheTouchAndEscapeIntoTheBackKey) {
    std::vector<std::string> seen;
    auto listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](stage::Touch* t, stage::Event*) {
        seen.push_back("began " + std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
        return true;
    };
    listener->onTouchMoved = [&](stage::Touch*, stage::Event*) { seen.push_back("moved"); };
    listener->onTouchEnded = [&](stage::Touch*, stage::Event*) { seen.push_back("ended"); };
    director_->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene_.get());
    auto keys = stage::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](int code, stage::Event*) { seen.push_back("key " + std::to_string(code)); };
    director_->eventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene_.get());

    stage::sdl::EventPump pump(*sdl_, *director_, {});
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;  // no button held: not a touch
    e.motion.x = 10;
    push(e);
    // SDL_Event is a union, so it is cleared before each reuse to keep fields of the previous
    // event out of the next.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 160;
    e.button.y = 284;
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 170;
    e.motion.y = 284;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 170;
    e.button.y = 284;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;  // not the touch
    push(e);
    // Only key releases are queued. Escape and the back key must both arrive as code 6, while A
    // must add nothing to the list.
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK, SDL_SCANCODE_A}) {
        e = {};
        e.type = SDL_KEYUP;
        e.key.keysym.scancode = code;
        push(e);
    }
    ASSERT_TRUE(pump.pump());
    // Pixel (160, 284) has its centre at (160.5, 284.5), which gives x 160.5 × 2 = 321 and y (568
    // - 284.5) × 2 = 567. The first motion and the right button leave no entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 321,567", "moved", "ended", "key 6", "key 6"}));
}

TEST_F(SdlBackendTest, SendsTheApplicationToTheBackgroundOnceAndBack) {
    std::vector<std::string> calls;
    // The first callback runs on going to the background, the second on coming back; the other
    // tests pass none.
    stage::sdl::EventPump pump(
        *sdl_, *director_, {[&] { calls.push_back("background"); }, [&] { calls.push_back("foreground"); }});
    auto window = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        push(e);
    };
    auto app = [&](SDL_EventType type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    };
    // Minimising and the system's own notice both mean background, so the second of the pair must
    // not call again. After the restore, the same notice counts anew.
    window(SDL_WINDOWEVENT_MINIMIZED);
    app(SDL_APP_WILLENTERBACKGROUND);
    window(SDL_WINDOWEVENT_RESTORED);
    app(SDL_APP_WILLENTERBACKGROUND);
    app(SDL_APP_DIDENTERFOREGROUND);
    ASSERT_TRUE(pump.pump());
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    // Quit is reported through the return value, which is why the other tests assert that pump()
    // is true.
    app(SDL_QUIT);
    EXPECT_FALSE(pump.pump());
}

TEST_F(SdlBackendTest, AResizedWindowStillShowsTheWholeDesignFittedAndCentred) {
    stage::sdl::EventPump pump(*sdl_, *director_, {});
    auto& seen = recordTouches();
    resize(400, 568);
    ASSERT_TRUE(pump.pump());
    EXPECT_EQ(director_->getOpenGLView()->getFrameSize(), (stage::Size{400, 568}));
    EXPECT_EQ(director_->getVisibleSize(), (stage::Size{640, 1136}));
    // The scale stays 0.5, the smaller of 400/640 and 568/1136. The 80 spare pixels split into two
    // bands of 40.
    EXPECT_EQ(director_->getViewport().area, (stage::Rect{40, 0, 320, 568}));
    director_->mainLoop(1.0 / 60);
    // The expected touch follows from the new viewport: x is (359.5 - 40) × 2 = 639 and y is (568
    // - 0.5) × 2 = 1135.
    mouse(SDL_MOUSEBUTTONDOWN, 359, 0);  // the picture's top-right pixel
    ASSERT_TRUE(pump.pump());
    EXPECT_EQ(seen, (std::vector<std::string>{"began 639,1135"}));
}

TEST_F(SdlBackendTest, AWindowThatKeepsItsAspectFollowsTheSideTheUserDragged) {
    sdl_->setKeepAspect(true);  // at 320 × 568
    struct Case {
        // The size before the drag, the size the user dragged to, and the size the window should
        // end up with.
        stage::Size before, asked, settled;
    } cases[] = {
        {{320, 568}, {640, 600}, {640, 1136}},  // the width changed most
        {{320, 568}, {330, 284}, {160, 284}},   // the height changed most
        {{320, 568}, {320, 568}, {320, 568}},
    };
    // In the first case the width leads, so the height becomes 640 × 568 / 320 = 1136. In the
    // second the height leads, so the width becomes 284 × 320 / 568 = 160.
    for (const Case& c : cases) EXPECT_EQ(sdl_->settleResize(c.before, c.asked), c.settled);
    stage::sdl::EventPump pump(*sdl_, *director_, {});
    // The same rule through the event path: the view and the backend must both take the settled
    // size, not the one in the event.
    resize(640, 600);
    ASSERT_TRUE(pump.pump());
    EXPECT_EQ(director_->getOpenGLView()->getFrameSize(), (stage::Size{640, 1136}));
    EXPECT_EQ(sdl_->frameSize(), (stage::Size{640, 1136}));
    sdl_->setKeepAspect(false);
    // With the aspect released, the asked size comes back unchanged.
    EXPECT_EQ(sdl_->settleResize({640, 1136}, {640, 600}), (stage::Size{640, 600}));
}

TEST_F(SdlBackendTest, ReadsImageSizesAndMeasuresText) {
    EXPECT_EQ(sdl_->imageSize(fixtures::quadrants()), (stage::Size{4, 4}));
    // A missing file gives an empty optional rather than a zero size.
    EXPECT_FALSE(sdl_->imageSize("/nonexistent/image.png").has_value());
    // A PNG's size comes from its header: the pixels are decoded once, when the image is drawn.
    const stage::testing::ScratchDir scratch;
    const std::string header = scratch / "header-only.png";
    ASSERT_TRUE(stage::testing::writePngHeader(header, 300, 120));
    EXPECT_EQ(sdl_->imageSize(header), (stage::Size{300, 120}));
    stage::Size text = sdl_->measureText("用户id:12345678", "", 24);
    // Lower bounds only, since exact extents depend on the font that draws the text.
    EXPECT_GT(text.width, 100);
    EXPECT_GT(text.height, 20);
}

TEST_F(SdlBackendTest, PresentsAFrameAndSavesItAsAScreenshot) {
    auto sprite = stage::Sprite::create(fixtures::quadrants());
    ASSERT_TRUE(sprite);
    // The 4 × 4 image becomes 400 × 400 design units around the middle of the design area.
    sprite->setScale(100);
    sprite->setPosition(320, 568);
    scene_->addChild(sprite);
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path file = scratch / "window.png";
    // Must come before the frame: the request is served by the next mainLoop, and the file is read
    // back right after it.
    sdl_->requestScreenshot(file.string());
    director_->mainLoop(1.0 / 60);
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    // The shot has the window's pixel size, not the 640 × 1136 of the design.
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 568);
    SDL_FreeSurface(shot);
}

TEST(SdlAudio, StaysSilentWithoutADeviceAndKeepsTheMusicState) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    stage::Log::clear();
    {
        // Scoped so that the audio object is gone before the log is counted and the driver
        // variable is changed back.
        stage::sdl::SdlAudio audio;
        EXPECT_FALSE(audio.hasDevice());
        audio.playMusic("/nonexistent/music.mp3", true);
        // The state follows what was asked for, not what is heard: there is no device here and the
        // file does not exist.
        EXPECT_TRUE(audio.isMusicPlaying());
        audio.pauseMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
        audio.resumeMusic();
        EXPECT_TRUE(audio.isMusicPlaying());
        EXPECT_EQ(audio.playEffect("/nonexistent/click.mp3", false, 1, 0, 1), 0u);
        audio.stopMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
    }
    int audioLines = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 0 or 1.
    for (const auto& line : stage::Log::lines()) audioLines += line.rfind("audio:", 0) == 0;
    // One line in all for the missing device, however many calls were made on it.
    EXPECT_EQ(audioLines, 1);
    // Needed by later tests in this process: the fixture's setenv does not overwrite, so it would
    // keep the bogus driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlAudio, LogsAFileItCannotPlayOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    stage::Log::clear();
    stage::sdl::SdlAudio audio;
    // Without a device this test would not show how a failed load is logged, so it stops here.
    ASSERT_TRUE(audio.hasDevice()) << "SDL's dummy audio driver did not open";
    // Three tries at the same missing file must leave one line naming it.
    for (int i = 0; i < 3; ++i) audio.playEffect("/nonexistent/click.mp3", false, 1, 0, 1);
    int naming = 0;
    for (const auto& line : stage::Log::lines())
        naming += line.find("/nonexistent/click.mp3") != std::string::npos;
    EXPECT_EQ(naming, 1);
}
