// tilepop in a web page: the same game on the same SDL backend, one frame per animation frame of the
// browser. The page's script (page.js) has loaded the saved data into /data before main runs.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "PagePrompt.h"
#include "app/AppDelegate.h"
#include "sfunityoffline/control.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/sdl/EventPump.h"
#include "stage/sdl/SdlBackend.h"

namespace {

constexpr const char* kDataDir = "/data/";
constexpr const char* kAssetDir = "/assets";

// Tells the page how long a frame's work took and that the game has closed.
EM_JS(void, noteFrame, (double ms), {
    if (Module.tilepopFrames) Module.tilepopFrames.note(ms);
});
EM_JS(void, noteClosed, (), {
    if (Module.tilepopClosed) Module.tilepopClosed();
});

// Everything the page keeps alive between animation frames.
class Page {
  public:
    explicit Page(std::unique_ptr<stage::sdl::SdlBackend> backend)
        : sdl_(*backend), director_(std::move(backend)) {
        director_.random().seedFromEntropy();
        director_.files().setWritablePath(kDataDir);
        director_.files().setSearchPaths({kAssetDir});
        sfunityoffline::setDataDirectory(kDataDir);
        // The page's console stays quiet: the purchase trail is a debug trace here too.
        sfunityoffline::setTraces(stage::Log::isDebug());
    }

    bool launch() {
        if (!app_.applicationDidFinishLaunching()) return false;
        pump_.emplace(sdl_, director_,
                      stage::sdl::Lifecycle{[this] { app_.applicationDidEnterBackground(); },
                                            [this] { app_.applicationWillEnterForeground(); }});
        // A hidden tab gets no animation frames, so the change is handled at once: going to the
        // background is the game's moment to store what it has (a closed tab is hidden first). This
        // takes the place of SDL's own handler, whose hidden/shown window events nobody reads.
        emscripten_set_visibilitychange_callback(this, false, &Page::visibilityChanged);
        last_ = emscripten_get_now() / 1000;
        return true;
    }

    // Runs one frame; false once the game has ended.
    bool step() {
        const double start = emscripten_get_now();
        if (!pump_->pump(0) || director_.isEnded()) return false;
        const double now = start / 1000;
        // A stall (a background tab, a debugger) does not fast-forward the game.
        director_.mainLoop(std::min(now - last_, 0.25));
        last_ = now;
        noteFrame(emscripten_get_now() - start);
        return !director_.isEnded();
    }

  private:
    static EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto& page = *static_cast<Page*>(self);
        SDL_Event event{};
        event.type = e->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&event);
        page.pump_->pump(0);
        page.last_ = emscripten_get_now() / 1000;
        return false;
    }

    stage::sdl::SdlBackend& sdl_;
    stage::Director director_;
    web::PagePrompt prompt_;  // after the director, before the game: it outlives the game's teardown
    AppDelegate app_;
    std::optional<stage::sdl::EventPump> pump_;
    double last_ = 0;
};

void frame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    if (page->step()) return;
    emscripten_cancel_main_loop();
    // The game's teardown flushes the profile; the page then stores it.
    std::unique_ptr<Page> closing(page);
    closing.reset();
    noteClosed();
}

}  // namespace

int main() {
    auto backend = std::make_unique<stage::sdl::SdlBackend>();
    if (!backend->ok()) {
        std::fprintf(stderr, "tilepop: the page cannot draw (%s)\n", SDL_GetError());
        return 1;
    }
    auto page = std::make_unique<Page>(std::move(backend));
    if (!page->launch()) {
        std::fprintf(stderr, "tilepop: the game did not start\n");
        return 1;
    }
    // The page owns itself from here on; frame() lets it go when the game ends.
    emscripten_set_main_loop_arg(frame, page.release(), 0, false);
    return 0;
}
