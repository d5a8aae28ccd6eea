// Real play: the whole game from its launch on the real asset pack, played by a fixed player through
// real touches, frame by frame at 1/60 s: the title, the day's dialogs, the mode choice, then classic
// boards one after another (cold layouts on first use, praise, new bests stored in the settings
// store, level ends, the limited pack, card flips, failures and the way back). Each frame's work
// (events, the game's step, the draw list, the headless present) is timed on the wall clock and in
// CPU time, and the frame is then drawn by the software renderer as the window draws it (only what
// changed) at the window's default 320 × 568; the same game played again is drawn at the design's
// 640 × 1136. All are reported as p50 / p99 / max.
//
// The player is seeded: it taps a random block, pops the group when it has two or more blocks, and
// answers dialogs with the free button (flip a card, close, confirm); it never pays. What it leaves
// out: purchases, the treasure mode, props, and a disk busier than the machine's own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "main/AppDelegate.h"
#include "main/ProcessState.h"
#include "stage/Director.h"
#include "stage/DrawList.h"
#include "stage/DrawOrder.h"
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

// The topmost visible node of that name, in draw order (as the driver's tap-name finds it).
stage::Node* topmost(stage::Node& root, const std::string& name) {
    const stage::Node* top = nullptr;
    auto enter = [](const stage::Node& node, bool) {
        return node.isVisible() ? std::optional<bool>(true) : std::nullopt;
    };
    auto at = [&](const stage::Node& node, bool) {
        if (node.getName() == name) top = &node;
    };
    stage::walkInDrawOrder(root, true, enter, at);
    return const_cast<stage::Node*>(top);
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

// The whole game launched on the headless backend with the real pack, in a scratch folder of its own.
class Game {
  public:
    Game() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        stage::Log::setEcho(false);
        resetProcessState();
        auto backend = std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136});
        headless_ = backend.get();
        director_ = std::make_unique<stage::Director>(std::move(backend));
        director_->files().setSearchPaths({TILEPOP_ASSET_DIR});
        director_->files().setWritablePath(scratch_.path());
        app_ = std::make_unique<AppDelegate>();
        started_ = app_->applicationDidFinishLaunching();
    }
    ~Game() {
        app_.reset();
        director_.reset();
        resetProcessState();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // False (with the benchmark's error set) when the game did not start.
    bool started(benchmark::State& state) const {
        if (!started_) state.SkipWithError("the game did not start (is the asset pack built?)");
        return started_;
    }
    stage::Director& director() { return *director_; }
    const stage::DrawList& frame() const { return headless_->lastFrame(); }
    stage::Viewport viewport() const { return headless_->lastViewport(); }
    // One frame of 1/60 s.
    void step() { director_->mainLoop(1.0 / 60); }

  private:
    const stage::testing::ScratchDir scratch_;
    stage::headless::HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<stage::Director> director_;
    std::unique_ptr<AppDelegate> app_;
    bool started_ = false;
};

// The game's frames drawn by the software renderer as the window draws them: the first whole, then
// only what changed. design: at 640 × 1136, filling the canvas; else fitted as the window fits it.
class Window {
  public:
    Window(int width, int height, bool design) : canvas_(width, height), design_(design) {}

    // Returns the pixels redrawn.
    long long draw(const Game& game) {
        const stage::Viewport view = game.viewport();
        const stage::Size size{static_cast<float>(canvas_.width()), static_cast<float>(canvas_.height())};
        stage::Viewport at =
            design_ ? stage::fillViewport(size, view.design) : stage::fitViewport(size, view.design);
        if (design_) at.backdrop = view.backdrop;
        long long pixels = 0;
        if (drawn_)
            pixels = canvas_.renderChanges(before_, game.frame(), at);
        else
            canvas_.render(game.frame(), at);
        before_ = game.frame();
        drawn_ = true;
        return pixels;
    }

  private:
    stage::sdl::Offscreen canvas_;
    const bool design_;
    stage::DrawList before_;
    bool drawn_ = false;
};

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// One game of real play: the seeded player acts every 12 frames. The work of each frame is timed
// on the wall clock and in the thread's CPU time (which leaves out the time other processes took
// the core), and the frame is drawn in the window given (as the window does, after the work).
// measure: the drawing is timed too, and into moving when within half a second of a pop.
struct PlayFigures {
    Spread work, workCpu, drawing, moving;
    int levels = 0, bests = 0, pops = 0, flips = 0;
};

bool playOneGame(benchmark::State& state, long frames, Window& window, PlayFigures& out) {
    Game game;
    if (!game.started(state)) return false;
    Player player(1224);
    int level = GameData::guanka, best = GameData::max_score;
    long lastPop = -1000;
    for (long f = 0; f < frames; ++f) {
        if (f % 12 == 0) {
            const int popped = player.pops;
            player.act(game.director());
            if (player.pops != popped) lastPop = f;
        }
        const double cpu0 = threadMicros();
        const auto t0 = Clock::now();
        game.step();
        out.work.values.push_back(micros(t0));
        out.workCpu.values.push_back(threadMicros() - cpu0);
        if (GameData::guanka != level) ++out.levels, level = GameData::guanka;
        if (GameData::max_score > best) ++out.bests, best = GameData::max_score;
        const auto t1 = Clock::now();
        window.draw(game);
        out.drawing.values.push_back(micros(t1));
        // The half second after a pop: bursts, the score, blocks falling and sliding.
        if (f - lastPop < 30) out.moving.values.push_back(out.drawing.values.back());
    }
    out.pops += player.pops;
    out.flips += player.flips;
    return true;
}

// The work is measured in a game drawn at the window's default 320 × 568, as the window draws it;
// the same game (same seed, same frames) is then drawn at the design's 640 × 1136 for the drawing's
// own figures, so that the larger canvas does not stand in the work's caches.
void BM_RealPlay(benchmark::State& state) {
    const long frames = state.range(0);
    PlayFigures play, design;
    for (auto _ : state) {
        Window window(320, 568, false), full(640, 1136, true);
        if (!playOneGame(state, frames, window, play) || !playOneGame(state, frames, full, design)) return;
    }
    play.work.report(state, "work");
    play.workCpu.report(state, "work_cpu");
    play.drawing.report(state, "draw320");
    design.drawing.report(state, "draw640");
    design.moving.report(state, "draw640_after_pop");
    state.counters["frames"] = static_cast<double>(play.work.values.size());
    state.counters["pops"] = play.pops;
    state.counters["levels"] = play.levels;
    state.counters["new_bests"] = play.bests;
    state.counters["card_flips"] = play.flips;
}
BENCHMARK(BM_RealPlay)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);

// A whole frame of a freshly dealt classic board (100 blocks, the HUD, the real pack's images),
// drawn whole by the software renderer at the canvas size given, textures warm.
void BM_RealBoardFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 1136 / 640;
    Game game;
    if (!game.started(state)) return;
    Player player(1);
    for (int f = 0; f < 3000; ++f) {
        auto* data = GameData::getInstance();
        stage::Scene* scene = game.director().getRunningScene();
        const bool dealt =
            scene && data && data->get_allPop_size() == 100 && !topmost(*scene, "Button_close");
        if (dealt) break;
        if (f % 12 == 0) player.act(game.director());
        game.step();
    }
    for (int f = 0; f < 120; ++f) game.step();  // blocks settled
    const stage::DrawList frame = game.frame();
    stage::Viewport view =
        stage::fitViewport({static_cast<float>(width), static_cast<float>(height)}, game.viewport().design);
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

void BM_ScreenAtRest(benchmark::State& state) {
    const Way& way = kWays[state.range(0)];
    state.SetLabel(way.name);
    Game game;
    if (!game.started(state)) return;
    Window window(320, 568, false);
    long long pixels = 0;
    auto frame = [&] {
        game.step();
        pixels += window.draw(game);
    };
    for (const std::string& step : way.steps) {
        if (step.rfind("wait ", 0) == 0) {
            for (int i = std::stoi(step.substr(5)); i > 0; --i) frame();
        } else if (stage::Node* button = topmost(*game.director().getRunningScene(), step.substr(4))) {
            const stage::Vec2 at = centre(*button);
            game.director().touchBegan(at);
            game.director().touchEnded(at);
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
BENCHMARK(BM_ScreenAtRest)->DenseRange(0, 6)->Iterations(600)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_RealBoardFrame)->Arg(640)->Arg(320)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
