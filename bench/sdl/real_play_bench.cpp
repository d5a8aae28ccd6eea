// Real play: the whole game from its launch on the real asset pack, played by a fixed player through
// real touches, frame by frame at 1/60 s: the title, the day's dialogs, the mode choice, then classic
// boards one after another (cold layouts on first use, praise, new bests stored in the settings
// store, level ends, the limited pack, card flips, failures and the way back). Each frame's work
// (events, the game's step, the draw list, the headless present) is timed, and the same frame is
// drawn by the software renderer as the window draws it (only what changed) at the window's default
// 320 × 568 and at the design's 640 × 1136; both are reported as p50 / p99 / max.
//
// The player is seeded: it taps a random block, pops the group when it has two or more blocks, and
// answers dialogs with the free button (flip a card, close, confirm); it never pays. What it leaves
// out: purchases, the treasure mode, props, and a disk busier than the machine's own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "main/AppDelegate.h"
#include "main/ProcessState.h"
#include "stage/Director.h"
#include "stage/DrawList.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/sdl/Offscreen.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "support/ScratchDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::time_point from) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

// Percentiles of a sample, in the unit it was taken in.
struct Spread {
    std::vector<double> values;
    void report(benchmark::State& state, const std::string& name) {
        if (values.empty()) return;
        std::sort(values.begin(), values.end());
        auto at = [&](double q) {
            return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
        };
        state.counters[name + "_p50_us"] = at(0.50);
        state.counters[name + "_p99_us"] = at(0.99);
        state.counters[name + "_max_us"] = values.back();
    }
};

bool visibleAll(const stage::Node& node) {
    for (const stage::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The topmost visible node of that name, in draw order (as the driver's tap-name finds it).
stage::Node* topmost(stage::Node& root, const std::string& name) {
    stage::Node* top = nullptr;
    std::function<void(stage::Node&)> visit = [&](stage::Node& node) {
        const auto& children = node.getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(*children[i]);
        if (node.getName() == name && visibleAll(node)) top = &node;
        for (; i < children.size(); ++i) visit(*children[i]);
    };
    visit(root);
    return top;
}

stage::Vec2 centre(const stage::Node& node) {
    const stage::Size s = node.getContentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

// The seeded player: one decision every few frames.
class Player {
  public:
    explicit Player(unsigned seed) : random_(seed) {}

    void act(stage::Director& director) {
        stage::Scene* scene = director.getRunningScene();
        if (!scene) return;
        // Dialogs first, by their free buttons; then the ways into a classic board.
        for (const char* name : {"Button_fyz", "Button_close", "Button_qd", "Button_start", "Button_jdms"})
            if (stage::Node* button = topmost(*scene, name)) {
                if (std::string(name) == "Button_fyz") ++flips;
                tap(director, centre(*button));
                return;
            }
        auto* data = GameData::getInstance();
        if (!data) return;
        if (data->get_ClickPop().size() >= 2) {
            tap(director, selected_);  // the second tap pops the group
            ++pops;
            return;
        }
        const auto blocks = data->get_allPop();
        if (blocks.empty()) return;
        const auto& pop = blocks[std::uniform_int_distribution<size_t>(0, blocks.size() - 1)(random_)];
        selected_ = centre(*pop);
        tap(director, selected_);
    }

    int pops = 0, flips = 0;

  private:
    static void tap(stage::Director& director, stage::Vec2 at) {
        director.touchBegan(at);
        director.touchEnded(at);
    }
    std::mt19937 random_;
    stage::Vec2 selected_;
};

void BM_RealPlay(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    stage::Log::setEcho(false);
    const long frames = state.range(0);
    Spread work, small, design, moving;
    int levels = 0, bests = 0, pops = 0, flips = 0;
    for (auto _ : state) {
        const stage::testing::ScratchDir scratch;
        resetProcessState();
        auto backend = std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136});
        stage::headless::HeadlessBackend& headless = *backend;
        stage::Director director(std::move(backend));
        director.files().setSearchPaths({TILEPOP_ASSET_DIR});
        director.files().setWritablePath(scratch.path());
        stage::sdl::Offscreen window(320, 568), full(640, 1136);
        stage::DrawList before;
        bool drawn = false;
        {
            AppDelegate app;
            if (!app.applicationDidFinishLaunching()) {
                state.SkipWithError("the game did not start (is the asset pack built?)");
                return;
            }
            Player player(1224);
            int level = GameData::guanka, best = GameData::max_score;
            long lastPop = -1000;
            for (long f = 0; f < frames; ++f) {
                if (f % 12 == 0) {
                    const int popped = player.pops;
                    player.act(director);
                    if (player.pops != popped) lastPop = f;
                }
                const auto t0 = Clock::now();
                director.mainLoop(1.0 / 60);
                work.values.push_back(micros(t0));
                if (GameData::guanka != level) ++levels, level = GameData::guanka;
                if (GameData::max_score > best) ++bests, best = GameData::max_score;
                const stage::DrawList& frame = headless.lastFrame();
                const stage::Viewport view = headless.lastViewport();
                stage::Viewport designView = stage::fillViewport({640, 1136}, view.design);
                designView.backdrop = view.backdrop;
                const stage::Viewport windowView = stage::fitViewport({320, 568}, view.design);
                const auto t1 = Clock::now();
                if (drawn) {
                    window.renderChanges(before, frame, windowView);
                } else {
                    window.render(frame, windowView);
                }
                small.values.push_back(micros(t1));
                const auto t2 = Clock::now();
                if (drawn) {
                    full.renderChanges(before, frame, designView);
                } else {
                    full.render(frame, designView);
                }
                design.values.push_back(micros(t2));
                // The half second after a pop: bursts, the score, blocks falling and sliding.
                if (f - lastPop < 30) moving.values.push_back(design.values.back());
                before = frame;
                drawn = true;
            }
            pops += player.pops;
            flips += player.flips;
        }
        resetProcessState();
    }
    work.report(state, "work");
    small.report(state, "draw320");
    design.report(state, "draw640");
    moving.report(state, "draw640_after_pop");
    state.counters["frames"] = static_cast<double>(work.values.size());
    state.counters["pops"] = pops;
    state.counters["levels"] = levels;
    state.counters["new_bests"] = bests;
    state.counters["card_flips"] = flips;
}
BENCHMARK(BM_RealPlay)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);

// A whole frame of a freshly dealt classic board (100 blocks, the HUD, the real pack's images),
// drawn whole by the software renderer at the canvas size given, textures warm.
void BM_RealBoardFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    stage::Log::setEcho(false);
    const int width = static_cast<int>(state.range(0)), height = width * 1136 / 640;
    const stage::testing::ScratchDir scratch;
    resetProcessState();
    auto backend = std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136});
    stage::headless::HeadlessBackend& headless = *backend;
    stage::Director director(std::move(backend));
    director.files().setSearchPaths({TILEPOP_ASSET_DIR});
    director.files().setWritablePath(scratch.path());
    {
        AppDelegate app;
        if (!app.applicationDidFinishLaunching()) {
            state.SkipWithError("the game did not start (is the asset pack built?)");
            return;
        }
        Player player(1);
        for (int f = 0; f < 3000; ++f) {
            auto* data = GameData::getInstance();
            const bool dealt = director.getRunningScene() && data && data->get_allPop_size() == 100 &&
                               !topmost(*director.getRunningScene(), "Button_close");
            if (dealt) break;
            if (f % 12 == 0) player.act(director);
            director.mainLoop(1.0 / 60);
        }
        for (int f = 0; f < 120; ++f) director.mainLoop(1.0 / 60);  // blocks settled
        const stage::DrawList frame = headless.lastFrame();
        stage::Viewport view = stage::fitViewport({static_cast<float>(width), static_cast<float>(height)},
                                                  headless.lastViewport().design);
        stage::sdl::Offscreen canvas(width, height);
        canvas.render(frame, view);  // textures made before timing
        bench::FrameTimes times;
        for (auto _ : state) {
            times.start();
            canvas.render(frame, view);
            benchmark::DoNotOptimize(canvas.pixel(width / 2, height / 2));
            times.stop();
        }
        times.report(state);
        state.counters["commands"] = static_cast<double>(frame.commands().size());
    }
    resetProcessState();
}
// One screen at rest, as the window draws it at 320 × 568 (only what changed): the thread's CPU time
// of a frame's work and drawing, the share of a core that makes at 60 frames a second, and the
// pixels redrawn. The way there is the driver's ("tap NAME" or "wait FRAMES"), from a fresh install
// (the sign-in, the wheel and the big pack open on the first visit of a day).
struct Way {
    const char* name;
    std::vector<std::string> steps;
};
const Way kWays[] = {
    {"title", {"wait 60"}},
    {"sign-in", {"wait 60", "tap Button_start", "wait 60"}},
    {"daily-wheel", {"wait 60", "tap Button_start", "wait 60", "tap Button_close", "wait 60"}},
    {"big-pack",
     {"wait 60", "tap Button_start", "wait 60", "tap Button_close", "wait 60", "tap Button_close",
      "wait 60"}},
    {"mode-choice",
     {"wait 60", "tap Button_start", "wait 60", "tap Button_close", "wait 60", "tap Button_close", "wait 60",
      "tap Button_close", "wait 60"}},
    {"shop",
     {"wait 60", "tap Button_start", "wait 60", "tap Button_close", "wait 60", "tap Button_close", "wait 60",
      "tap Button_close", "wait 60", "tap Button_shop", "wait 60"}},
    {"classic-board",
     {"wait 60", "tap Button_start", "wait 60", "tap Button_close", "wait 60", "tap Button_close", "wait 60",
      "tap Button_close", "wait 60", "tap Button_jdms", "wait 180"}},
};

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_ScreenAtRest(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    stage::Log::setEcho(false);
    const Way& way = kWays[state.range(0)];
    state.SetLabel(way.name);
    const stage::testing::ScratchDir scratch;
    resetProcessState();
    auto backend = std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136});
    stage::headless::HeadlessBackend& headless = *backend;
    stage::Director director(std::move(backend));
    director.files().setSearchPaths({TILEPOP_ASSET_DIR});
    director.files().setWritablePath(scratch.path());
    {
        AppDelegate app;
        if (!app.applicationDidFinishLaunching()) {
            state.SkipWithError("the game did not start (is the asset pack built?)");
            return;
        }
        stage::sdl::Offscreen window(320, 568);
        stage::DrawList before;
        bool drawn = false;
        long long pixels = 0;
        auto frame = [&] {
            director.mainLoop(1.0 / 60);
            const stage::DrawList& now = headless.lastFrame();
            const stage::Viewport view = stage::fitViewport({320, 568}, headless.lastViewport().design);
            if (drawn) {
                pixels += window.renderChanges(before, now, view);
            } else {
                window.render(now, view);
            }
            before = now;
            drawn = true;
        };
        for (const std::string& step : way.steps) {
            if (step.rfind("wait ", 0) == 0) {
                for (int i = std::stoi(step.substr(5)); i > 0; --i) frame();
            } else if (stage::Node* button = topmost(*director.getRunningScene(), step.substr(4))) {
                const stage::Vec2 at = centre(*button);
                director.touchBegan(at);
                director.touchEnded(at);
            } else {
                state.SkipWithError(("no button " + step.substr(4)).c_str());
                return;
            }
        }
        for (int i = 0; i < 180; ++i) frame();  // the pulses' sizes all drawn once
        pixels = 0;
        long frames = 0;
        const double cpu0 = threadMicros();
        for (auto _ : state) {
            frame();
            ++frames;
        }
        const double perFrame = (threadMicros() - cpu0) / static_cast<double>(frames);
        state.counters["cpu_us_per_frame"] = perFrame;
        state.counters["core_percent_at_60fps"] = perFrame * 60 / 1e4;
        state.counters["pixels_per_frame"] = static_cast<double>(pixels) / static_cast<double>(frames);
    }
    resetProcessState();
}
BENCHMARK(BM_ScreenAtRest)->DenseRange(0, 6)->Iterations(600)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_RealBoardFrame)->Arg(640)->Arg(320)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
