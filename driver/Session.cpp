/*
 * Runs script commands against the game, headless and in script time. launch sets up the payment
 * library, the director and the app, and must come before run, which uses them unchecked. frame is
 * the one place where script time moves on: it releases due payment answers, runs the director for
 * 1/60 s and notes newly asked answers. Settings a command changes are also kept in options_,
 * which a restart and a re-executed driver start from. teardown takes the game apart in order,
 * while crashRestart replaces the process without it.
 */
#include "Session.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Dump.h"
#include "PaymentLink.h"
#include "main/ProcessState.h"
#include "stage/Director.h"
#include "stage/DrawOrder.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"
#if TILEPOP_HAS_SDL
#include "stage/sdl/Offscreen.h"
#else
// Without SDL there is no canvas; the empty type lets the session own a (never made) one.
namespace stage::sdl {
class Offscreen {};
}  // namespace stage::sdl
#endif

namespace driver {

namespace {

constexpr double kFrame = 1.0 / 60;

// A node shows only if its whole chain of parents is visible, so a button in a hidden layer does
// not count.
bool effectivelyVisible(const stage::Node& node) {
    for (const stage::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

Session::Session(Options options) : options_(std::move(options)), payment_(std::make_unique<PaymentLink>()) {}

Session::~Session() {
    teardown();
}

namespace {

// The asset pack: the one TILEPOP_ASSETS names, else the one built with the driver.
std::string assetFolder() {
    if (const char* env = std::getenv("TILEPOP_ASSETS"); env && *env) return env;
    return TILEPOP_ASSET_DIR;
}

}  // namespace

bool Session::launch() {
    payment_->startFresh();
    // A launch is a new process: nothing of the game survives from the last one.
    resetProcessState();
    // Comes after startFresh, which resets the library, and before the app, whose start may
    // already ask for answers.
    applyPaymentSettings();
    auto backend = std::make_unique<stage::headless::HeadlessBackend>(options_.screen);
    // The plain pointer is taken before ownership moves to the director; it is valid until
    // teardown resets director_.
    backend_ = backend.get();
    director_ = std::make_unique<stage::Director>(std::move(backend));
    director_->files().setSearchPaths({assetFolder()});
    // Continues the count teardown saved, so it spans restarts within this process.
    director_->files().continueWriteCount(writeChanges_);
    director_->files().setWritablePath(options_.dataDir);
    if (options_.seed) director_->random().seed(*options_.seed);
    installClock();
    // Due times are measured on scriptTime_, so the queue is emptied when it starts over at 0.
    scriptTime_ = 0;
    answersDue_.clear();
    app_ = std::make_unique<App>();
    bool ok = app_->launch(options_.language);
    notePendingAnswers();
    return ok;
}

void Session::teardown() {
    // No director means nothing was launched or teardown already ran, so the destructor may follow
    // an explicit teardown.
    if (!director_) return;
    payment_->dropPendingAnswers();
    app_.reset();
    canvas_.reset();
    writeChanges_ = director_->files().writeChangesCounted();
    director_.reset();
    backend_ = nullptr;
}

void Session::applyPaymentSettings() {
    payment_->holdAnswers();
    payment_->setDataDirectory(options_.dataDir);
    payment_->setPayMode(options_.pay.value_or("success"));
    // Without a pay-delay an answer takes 0.2 s, or twelve frames.
    payment_->setPayDelay(options_.payDelay.value_or(0.2));
    payment_->setExitAnswer(options_.exitAnswer.value_or("no"));
    if (options_.music) payment_->setMusicEnabled(*options_.music);
    if (options_.userId) payment_->setUserId(*options_.userId);
}

void Session::installClock() {
    if (options_.date) director_->setClock(std::make_unique<stage::FixedClock>(*options_.date));
}

// Every answer asked for since the last look falls due one delay from now in script time.
void Session::notePendingAnswers() {
    const auto pending = static_cast<size_t>(payment_->pendingAnswers());
    while (answersDue_.size() < pending) answersDue_.push_back(scriptTime_ + payment_->payDelay());
    while (answersDue_.size() > pending) answersDue_.pop_back();
}

// The payment stand-in holds every answer until the driver lets it go: on the frame its delay has
// run out in script time, however fast or slow the machine or the script's reader is.
void Session::settleDueAnswers() {
    int due = 0;
    // Adding 1/60 again and again gathers rounding error; the 1e-9 keeps an answer due after
    // twelve frames from slipping to the next one. Only the front is tested, so an answer with a
    // shorter delay waits behind an earlier one with a longer delay.
    while (!answersDue_.empty() && scriptTime_ + 1e-9 >= answersDue_.front()) {
        answersDue_.pop_front();
        ++due;
    }
    if (due > 0) payment_->releaseAnswers(due);
}

void Session::frame() {
    // Released before the main loop so that the game can handle the answers in this same frame.
    settleDueAnswers();
    payment_->flushLog();
    director_->mainLoop(kFrame);
    scriptTime_ += kFrame;
    notePendingAnswers();
}

void Session::tap(double x, double y) {
    stage::Vec2 p(static_cast<float>(x), static_cast<float>(y));
    director_->touchBegan(p);
    director_->touchEnded(p);
    // Noted before frame moves the time on, so the delay of a purchase begun by this touch counts
    // from the tap itself.
    notePendingAnswers();
    frame();
}

std::optional<std::string> Session::snapshot(const std::string& file) {
#if !TILEPOP_HAS_SDL
    (void)file;
    return "snapshot: this driver was built without SDL";
#else
    stage::DrawList fresh;
    const stage::DrawList* list = &backend_->lastFrame();
    stage::Viewport view = backend_->lastViewport();
    // Before the first frame there is no drawn list to reuse, so the current one is collected.
    if (director_->getTotalFrames() == 0 || view.frame.height <= 0) {
        director_->collectDrawList(fresh);
        list = &fresh;
        view = director_->getViewport();
    }
    const int w = static_cast<int>(view.frame.width), h = static_cast<int>(view.frame.height);
    // The canvas is kept between snapshots and made anew only when the frame size changes.
    if (!canvas_ || canvas_->width() != w || canvas_->height() != h)
        canvas_ = std::make_unique<stage::sdl::Offscreen>(w, h);
    if (!canvas_->ok()) return "snapshot: no software renderer";
    canvas_->render(*list, view);
    if (!canvas_->savePng(file)) return "snapshot: cannot write \"" + file + "\"";
    return std::nullopt;
#endif
}

void Session::crashRestart(long long nextLine) {
    // Like a killed phone app: no teardown, no flush; only what the game already wrote survives.
    options_.firstLine = nextLine;
    // exec discards the stdio buffers, so output still in them would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<std::string> args = toArguments(options_);
    std::vector<char*> argv;
    static char program[] = "tilepop-driver";
    argv.push_back(program);
    // argv points into the strings of args, which must stay unchanged until execv.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    std::perror("tilepop-driver: crash-restart");
    _exit(1);
}

std::optional<std::string> Session::run(const Command& cmd, long long line) {
    using Op = Command::Op;
    switch (cmd.op) {
        case Op::Wait: {
            // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1, and 0.005 s
            // gives none.
            auto n = static_cast<long long>(std::llround(cmd.seconds / kFrame));
            for (long long i = 0; i < n; ++i) frame();
            break;
        }
        case Op::Frames:
            for (long long i = 0; i < cmd.count; ++i) frame();
            break;
        case Op::Tap:
            tap(cmd.x, cmd.y);
            break;
        case Op::Down:
            // Down, move and up run no frame, so a script places frames between them to let a drag
            // play out.
            director_->touchBegan({static_cast<float>(cmd.x), static_cast<float>(cmd.y)});
            break;
        case Op::Move:
            director_->touchMoved({static_cast<float>(cmd.x), static_cast<float>(cmd.y)});
            break;
        case Op::Up:
            director_->touchEnded({static_cast<float>(cmd.x), static_cast<float>(cmd.y)});
            break;
        case Op::Cancel:
            director_->touchCancelled();
            break;
        case Op::TapName: {
            stage::Scene* scene = director_->getRunningScene();
            const stage::Node* top = nullptr;
            if (scene)
                stage::forEachInDrawOrder(*scene, [&](const stage::Node& n) {
                    // Later nodes are drawn over earlier ones, so the last match is the topmost.
                    if (n.getName() == cmd.text && effectivelyVisible(n)) top = &n;
                });
            if (!top) return "tap-name: no visible node named \"" + cmd.text + "\" on the running scene";
            stage::Size s = top->getContentSize();
            stage::Vec2 centre = top->convertToWorldSpace({s.width / 2, s.height / 2});
            tap(centre.x, centre.y);
            break;
        }
        case Op::Key:
            director_->keyReleased(static_cast<int>(cmd.count));
            break;
        case Op::Pay:
            options_.pay = cmd.text;
            payment_->setPayMode(cmd.text);
            break;
        case Op::PayDelay:
            options_.payDelay = cmd.seconds;
            payment_->setPayDelay(cmd.seconds);
            break;
        case Op::ExitAnswer:
            options_.exitAnswer = cmd.text;
            payment_->setExitAnswer(cmd.text);
            break;
        case Op::Date:
            options_.date = cmd.date;
            installClock();
            break;
        case Op::Background:
            app_->enterBackground();
            break;
        case Op::Foreground:
            app_->enterForeground();
            break;
        case Op::Restart:
            teardown();
            if (!launch()) return "restart: the game did not start";
            break;
        case Op::CrashRestart:
            // crashRestart never returns, so no break is needed; line + 1 keeps the new process
            // from running this command again.
            crashRestart(line + 1);
        case Op::Cut:
            // What a phone does to a game it needs the memory of: sends it away, then ends it.
            app_->enterBackground();
            crashRestart(line + 1);
        case Op::Dump: {
            payment_->flushLog();
            // Indent -1 puts the dump on one line, and replace swaps invalid UTF-8 for U+FFFD
            // where the default would throw.
            std::string text = dumpState(*director_, *backend_)
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
            break;
        }
        case Op::Snapshot:
            return snapshot(cmd.text);
        case Op::Screen:
            // A turned phone or a resized window: the next frame shows the design in the new frame.
            options_.screen = {static_cast<float>(cmd.x), static_cast<float>(cmd.y)};
            director_->getOpenGLView()->setFrameSize(options_.screen.width, options_.screen.height);
            break;
        case Op::TapPixel: {
            // As the device's screen reports it: a tap in a band reaches nothing.
            const stage::Viewport view = director_->getViewport();
            const stage::Vec2 pixel(static_cast<float>(cmd.x), static_cast<float>(cmd.y));
            if (view.showsDesign(pixel)) {
                const stage::Vec2 p = view.toDesign(pixel);
                tap(p.x, p.y);
            } else {
                // A tap outside the design still costs one frame, as a tap inside it does.
                frame();
            }
            break;
        }
    }
    // A key or a lifted touch can start a purchase without running a frame; its delay counts from
    // now.
    notePendingAnswers();
    return std::nullopt;
}

}  // namespace driver
