/*
 * Drives a director on a headless backend and checks how it orders and guards its work: view
 * sizes, scene changes, queued functions, stopping, exclusive runs and teardown. A new scene or a
 * queued function waits for the next mainLoop and comes before that frame's scheduled steps.
 * Services are looked up through the current director, so the lookups give null once it is
 * destroyed. A small scene type counts its living instances, which is how the tests see that
 * nothing keeps a scene alive.
 */
#include "stage/Director.h"

#include <gtest/gtest.h>

#include <thread>

#include "stage/Action.h"
#include "stage/AudioEngine.h"
#include "stage/Events.h"
#include "stage/NotificationCenter.h"
#include "stage/Scheduler.h"
#include "stage/UserDefault.h"
#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;
using DirectorTest = EngineTest;

std::unique_ptr<Director> makeDirector(Size frame) {
    return std::make_unique<Director>(std::make_unique<headless::HeadlessBackend>(frame));
}

TEST(DirectorViewTest, TheVisibleHeightIsFixedAndTheWidthFollowsTheFrame) {
    struct Case {
        Size frame;
        float width;
    } cases[] = {{{640, 1136}, 640}, {{720, 1280}, 639}, {{1080, 2340}, 524.3077f}, {{768, 1024}, 852}};
    for (const Case& c : cases) {
        auto d = makeDirector(c.frame);
        d->getOpenGLView()->setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedHeight);
        // The width is 1136 * frame width / frame height: 720x1280 gives 1136 * 0.5625 = 639, and
        // 768x1024 gives 852.
        EXPECT_NEAR(d->getVisibleSize().width, c.width, 1e-3) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(d->getVisibleSize().height, 1136);
        EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
    }
}

TEST(DirectorViewTest, ShowAllKeepsTheDesignAsTheVisibleAreaAndFitsItIntoTheFrame) {
    for (Size frame : {Size{640, 1136}, Size{540, 1170}, Size{768, 1024}, Size{1280, 720}}) {
        auto d = makeDirector(frame);
        d->getOpenGLView()->setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
        EXPECT_EQ(d->getVisibleSize(), Size(640, 1136)) << frame.width << "x" << frame.height;
        EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
        // The frames match the design's shape, are narrower, or are wider; only the viewport
        // changes with them, not the visible size or origin.
        EXPECT_EQ(d->getViewport(), fitViewport(frame, {640, 1136}));
    }
}

TEST(DirectorViewTest, WithoutADesignSizeOneUnitIsOnePixelOfTheFrame) {
    auto d = makeDirector({300, 200});
    EXPECT_EQ(d->getVisibleSize(), Size(300, 200));
    EXPECT_EQ(d->getViewport().area, Rect(0, 0, 300, 200));
}

TEST(DirectorViewTest, AViewSetByTheGameOpensTheBackendWindow) {
    auto backend = std::make_unique<headless::HeadlessBackend>(testing::kPhoneFrame);
    // The director takes ownership of the backend in the next line, so a plain pointer is kept for
    // looking at it afterwards.
    auto* raw = backend.get();
    Director d(std::move(backend));
    auto view = RenderView::create("tilepop");
    view->setFrameSize(540, 960);
    d.setOpenGLView(view);
    EXPECT_EQ(raw->frameSize(), Size(540, 960));
    view->setFrameSize(600, 1000);
    EXPECT_EQ(raw->frameSize(), Size(600, 1000));
}

// Counts its hooks and its death.
class Tracked : public Scene {
  public:
    // Shared by all instances and never reset, so a scene leaked by one test also breaks the
    // counts of later ones in the same process.
    static inline int alive = 0;
    int enters = 0, exits = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    void onEnter() override {
        Scene::onEnter();
        ++enters;
    }
    void onExit() override {
        ++exits;
        Scene::onExit();
    }
};

TEST_F(DirectorTest, ReplacingASceneTakesEffectAtTheStartOfTheNextFrame) {
    auto next = makeRef<Tracked>();
    Tracked* raw = next.get();
    director_->replaceScene(next);
    // From here the director's pending reference is the only one keeping the scene alive, and raw
    // stays valid through it.
    next.reset();
    EXPECT_EQ(director_->getRunningScene(), scene_.get());
    EXPECT_EQ(raw->enters, 0);
    bool stepSawNewScene = false;
    // Scheduled before the scene runs; the step must still come in the very frame that swaps the
    // scene in.
    raw->schedule([&](float) { stepSawNewScene = director_->getRunningScene() == raw; }, 0, "k");
    frames(1);
    EXPECT_EQ(director_->getRunningScene(), raw);
    EXPECT_EQ(raw->enters, 1);
    EXPECT_TRUE(stepSawNewScene);
    EXPECT_FALSE(scene_->isRunning());
}

TEST_F(DirectorTest, TheReplacedSceneIsReleasedWithItsLayers) {
    auto old = makeRef<Tracked>();
    // Held by the test past the death of its scene, so that its parent pointer can be checked to
    // have been cleared.
    auto layer = Layer::create();
    old->addChild(layer);
    director_->replaceScene(old);
    frames(1);
    old.reset();
    ASSERT_EQ(Tracked::alive, 1);
    director_->replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(DirectorTest, MainThreadFunctionsRunInOrderAtTheStartOfTheNextFrame) {
    std::vector<int> order;
    // The functions are due on the main thread. If one ran on its posting thread instead, the lock
    // would keep order intact and the emptiness check would report it.
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                director_->runOnMainThread([&, t, i] {
                    std::lock_guard lock(m);
                    // The thousands hold the thread, the rest its place: 2007 is the eighth
                    // function of thread 2. Threads may interleave, so only the order within each
                    // one is checked.
                    order.push_back(t * 1000 + i);
                });
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(order.empty());
    std::vector<std::string> journal;
    director_->runOnMainThread([&] { journal.push_back("queued"); });
    scene_->schedule([&](float) { journal.push_back("step"); }, 0, "k");
    frames(1);
    ASSERT_EQ(order.size(), 200u);
    for (int t = 0; t < 4; ++t) {
        std::vector<int> mine;
        for (int v : order)
            if (v / 1000 == t) mine.push_back(v % 1000);
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end())) << "thread " << t;
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"queued", "step"}));
}

TEST_F(DirectorTest, AStoppedLoopRunsNothingUntilStartedAgain) {
    int steps = 0;
    scene_->schedule([&](float) { ++steps; }, 0, "k");
    director_->stopAnimation();
    frames(5);
    EXPECT_EQ(steps, 0);
    // Calls to mainLoop while stopped count neither as frames nor as time, so the two later ones
    // give a total of 2 / 60 s.
    EXPECT_EQ(director_->getTotalFrames(), 0u);
    director_->startAnimation();
    frames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(director_->getTotalTime(), 2.0 / 60, 1e-12);
}

TEST_F(DirectorTest, AnExclusiveRunFromAnotherThreadNeverOverlapsAFrameOrAnInput) {
    // Plain ints: under ThreadSanitizer any overlap of the two threads is a reported race.
    int frameSteps = 0, exclusiveRuns = 0;
    bool inside = false, overlapped = false;
    scene_->schedule(
        [&](float) {
            // The flag is up only during the step, so an exclusive run that reads it as true has
            // cut into a frame.
            inside = true;
            ++frameSteps;
            inside = false;
        },
        0, "k");
    std::thread other([&] {
        for (int i = 0; i < 200; ++i)
            EXPECT_TRUE(Director::runExclusive([&](Director&) {
                overlapped = overlapped || inside;
                ++exclusiveRuns;
            }));
    });
    for (int i = 0; i < 200; ++i) {
        frames(1);
        director_->touchBegan({1, 1});
        director_->touchEnded({1, 1});
    }
    other.join();
    EXPECT_EQ(exclusiveRuns, 200);
    EXPECT_EQ(frameSteps, 200);
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(director_->isMainThread());
    std::thread([&] { EXPECT_FALSE(director_->isMainThread()); }).join();
}

TEST_F(DirectorTest, AnExclusiveRunFindsNoDirectorOnceItIsGone) {
    // With no frames running, a request that waited for the next one would never finish.
    director_->stopAnimation();
    bool ran = false;
    EXPECT_TRUE(Director::runExclusive([&](Director& d) { ran = &d == director_.get(); }));
    EXPECT_TRUE(ran) << "with the frames stopped too";
    director_.reset();
    EXPECT_FALSE(Director::runExclusive([&](Director&) { ADD_FAILURE() << "ran without a director"; }));
}

TEST_F(DirectorTest, EndAsksTheHostToStop) {
    EXPECT_FALSE(director_->isEnded());
    director_->end();
    EXPECT_TRUE(director_->isEnded());
}

TEST_F(DirectorTest, TheServicesAreReachedThroughTheCurrentDirector) {
    EXPECT_EQ(Director::getInstance(), director_.get());
    EXPECT_EQ(FileUtils::getInstance(), &director_->files());
    EXPECT_EQ(NotificationCenter::getInstance(), &director_->notifications());
    EXPECT_EQ(AudioEngine::getInstance(), &director_->audio());
    // The path of the settings file is built from the writable path, so that is set before the
    // lookup below.
    director_->files().setWritablePath(scratch_.path() + "/");
    EXPECT_EQ(UserDefault::getInstance()->path(), scratch_.path() + "/UserDefault.plist");
    director_.reset();
    EXPECT_EQ(Director::getInstance(), nullptr);
    EXPECT_EQ(FileUtils::getInstance(), nullptr);
    EXPECT_EQ(UserDefault::getInstance(), nullptr);
    EXPECT_EQ(AudioEngine::getInstance(), nullptr);
}

TEST_F(DirectorTest, TheDrawnFrameReachesTheBackend) {
    scene_->addChild(LayerColor::create({10, 20, 30, 128}));
    frames(1);
    ASSERT_EQ(backend_->lastFrame().commands().size(), 1u);
    EXPECT_EQ(backend_->lastFrame().commands()[0].kind, DrawCommand::Kind::Rect);
    EXPECT_EQ(backend_->lastFrame().commands()[0].color, (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(backend_->lastVisibleSize(), Size(640, 1136));
}

TEST_F(DirectorTest, TheBackendIsGivenTheViewportWithTheBackdropFoundInThePack) {
    const std::string name = image("sky.png", 8, 8);
    RenderView* view = director_->getOpenGLView();
    view->setFrameSize(1280, 720);
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
    view->setBackdrop(name, {1, 2, 3, 255});
    frames(1);
    const Viewport& drawn = backend_->lastViewport();
    EXPECT_EQ(drawn.frame, Size(1280, 720));
    // The scale is 720 / 1136, about 0.634, so 640 units take 405.6 pixels, rounded to 406, and
    // (1280 - 406) / 2 = 437 pixels stay on each side.
    EXPECT_EQ(drawn.area, Rect(437, 0, 406, 720));
    EXPECT_EQ(drawn.design, Size(640, 1136));
    EXPECT_EQ(drawn.backdrop.image, director_->files().fullPathForFilename(name));
    EXPECT_EQ(drawn.backdrop.colour, (Color4B{1, 2, 3, 255}));
}

TEST_F(DirectorTest, AMissingBackdropIsLoggedAndTheBandsShowTheColour) {
    director_->getOpenGLView()->setBackdrop("nowhere.png", {9, 9, 9, 255});
    // An image that is not found leaves an empty name in the viewport, and the colour is kept.
    EXPECT_EQ(director_->getViewport().backdrop, (Backdrop{"", {9, 9, 9, 255}}));
    bool logged = false;
    for (const auto& line : Log::takeLines())
        logged = logged || line.find("nowhere.png") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(DirectorLifetimeTest, DestroyingTheDirectorReleasesEverythingItHeld) {
    Log::setEcho(false);
    for (int round = 0; round < 3; ++round) {
        auto d = makeDirector({640, 1136});
        auto scene = makeRef<Tracked>();
        auto n = Node::create();
        scene->addChild(n);
        n->schedule([](float) {}, 0, "k");
        n->runAction(RepeatForever::create(RotateBy::create(1, 10)));
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [keep = scene](Touch*, Event*) { return false; };  // a cycle through the listener
        d->eventDispatcher().addEventListenerWithSceneGraphPriority(l, n.get());
        d->notifications().addObserver(n.get(), "x", [](Ref*) {});
        d->runWithScene(scene);
        d->mainLoop(1.0 / 60);
        // After these resets only the director's own references and the cycle are left: it holds
        // the listener, whose callback holds the scene. Destroying it must let go of the listener
        // for the count to reach 0.
        scene.reset();
        n.reset();
        l.reset();
        d.reset();
        EXPECT_EQ(Tracked::alive, 0) << "round " << round;
    }
}

TEST(DirectorAssetsTest, ADirectorSearchesNoAssetPackUntilItsHostNamesOne) {
    Log::setEcho(false);
    // Set only while the director is built, and unset again so that later tests in this process do
    // not see it. The director must not take a search path from it.
    setenv("TILEPOP_ASSETS", "/tmp/other-assets", 1);
    auto d = makeDirector({640, 1136});
    unsetenv("TILEPOP_ASSETS");
    EXPECT_TRUE(d->files().getSearchPaths().empty());
}

}  // namespace
}  // namespace stage
