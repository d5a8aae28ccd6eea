// tilepop in a web page: the same game on the same SDL backend. The page's scripts have loaded the
// saved data into /data before main runs, and they tell the game when the page is hidden, shown, or
// handed to another tab (the exported tilepop_* functions below, called with the page main gave them).
// A web page has no quit: when the game ends (the exit question answered yes) it starts again at the
// title, its data kept.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "FrameLoop.h"
#include "PageBackend.h"
#include "PagePrompt.h"
#include "main/AppDelegate.h"
#include "sfunityoffline/control.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/sdl/EventPump.h"

namespace {

constexpr const char* kDataDir = "/data/";
constexpr const char* kAssetDir = "/assets";
constexpr const char* kTitle = "Tile Pop";

// Tells the page how long a frame's work took, and that the game runs (with its page) or has ended.
EM_JS(void, noteFrame, (double ms, int drew), {
    if (Module.tilepopFrames) Module.tilepopFrames.note(ms, drew);
});
EM_JS(void, notePage, (void* page), {
    if (Module.tilepopStarted) Module.tilepopStarted(page);
});
EM_JS(void, noteRestart, (), {
    if (Module.tilepopRestarted) Module.tilepopRestarted();
});

// One run of the game, from its launch to its end.
class Game {
  public:
    explicit Game(web::PageBackend& sdl) : sdl_(&sdl) {
        director_.emplace(std::make_unique<web::Borrowed>(sdl));
        director_->random().seedFromEntropy();  // every launch deals its own game
        director_->files().setWritablePath(kDataDir);
        director_->files().setSearchPaths({kAssetDir});
        sfunityoffline::setDataDirectory(kDataDir);
        // The page's console stays quiet: the purchase trail is a debug trace here too.
        sfunityoffline::setTraces(stage::Log::isDebug());
        prompt_.emplace();
        app_.emplace();
    }
    ~Game() {
        app_.reset();  // its teardown flushes the profile
        prompt_.reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool launch() {
        // The tab carries the game's name; the view is made here so that the game keeps it.
        auto view = stage::RenderView::create(kTitle);
        // A first run opens the window; the canvas takes the page's size at its first resize. A run
        // after an ended one keeps the window as it is.
        const stage::Size frame = sdl_->window() ? sdl_->frameSize() : stage::Size{320, 568};
        view->setFrameSize(frame.width, frame.height);
        sdl_->forgetPicture();
        director_->setOpenGLView(view);
        if (!app_->applicationDidFinishLaunching()) return false;
        pump_.emplace(*sdl_, *director_,
                      stage::sdl::Lifecycle{[this] { app_->applicationDidEnterBackground(); },
                                            [this] { app_->applicationWillEnterForeground(); }});
        last_ = emscripten_get_now() / 1000;
        return true;
    }

    // Runs one frame; returns whether it drew.
    bool step() {
        const double start = emscripten_get_now();
        const unsigned long drawn = sdl_->framesDrawn();
        if (!pump_->pump(0) || director_->isEnded()) return false;
        const double now = start / 1000;
        // A stall (a background tab, a debugger) does not fast-forward the game.
        director_->mainLoop(std::min(now - last_, 0.25));
        last_ = now;
        const bool drew = sdl_->framesDrawn() != drawn;
        noteFrame(emscripten_get_now() - start, drew);
        return drew;
    }

    bool ended() const { return director_->isEnded(); }

    // Sends the game to the background or brings it back, as a phone's lifecycle does.
    void lifecycle(bool hidden) {
        SDL_Event event{};
        event.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&event);
        pump_->pump(0);
        last_ = emscripten_get_now() / 1000;
    }

  private:
    web::PageBackend* sdl_ = nullptr;
    std::optional<stage::Director> director_;
    std::optional<web::PagePrompt> prompt_;  // outlives the game's teardown
    std::optional<AppDelegate> app_;
    std::optional<stage::sdl::EventPump> pump_;
    double last_ = 0;
};

// The page: the game in play, its frame loop, and what the page's scripts ask of it.
class Page {
  public:
    Page() : loop_([this] { return frame(); }) { SDL_AddEventWatch(&Page::eventArrived, this); }
    ~Page() { SDL_DelEventWatch(&Page::eventArrived, this); }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    bool launch() {
        if (!sdl_.ok()) {
            std::fprintf(stderr, "tilepop: the page cannot draw (%s)\n", SDL_GetError());
            return false;
        }
        game_ = std::make_unique<Game>(sdl_);
        if (!game_->launch()) return false;
        loop_.start();
        return true;
    }

    void hide() {
        if (hidden_ || !game_) return;
        hidden_ = true;
        loop_.stop();
        game_->lifecycle(true);
        sdl_.audio().sleep();
    }

    void show() {
        if (!hidden_ || stopped_ || !game_) return;
        hidden_ = false;
        game_->lifecycle(false);
        sdl_.audio().wake();
        loop_.start();
    }

    // The music tracks have arrived: the one the game asked for meanwhile starts, unless nobody sees.
    void musicArrived() {
        sdl_.audio().musicArrived();
        if (hidden_) sdl_.audio().sleep();
    }

    // Another tab plays on: this one stores what it has and runs no more frames.
    void stop() {
        hide();
        stopped_ = true;
    }

  private:
    bool frame() {
        const bool drew = game_->step();
        sdl_.audio().settle(emscripten_get_now());
        if (game_->ended()) {
            loop_.stop();
            // Out of the frame that ended it: the old game goes, a new one starts at the title.
            emscripten_set_timeout(&Page::restart, 0, this);
        }
        return drew;
    }

    static void restart(void* self) {
        auto& page = *static_cast<Page*>(self);
        page.game_.reset();
        noteRestart();
        if (!page.stopped_ && !page.launch()) std::fprintf(stderr, "tilepop: the game did not start again\n");
    }

    static int eventArrived(void* self, SDL_Event* event) {
        // SDL marks the start of every poll with a sentinel of its own: only real events wake the loop.
        if (event->type != SDL_POLLSENTINEL) static_cast<Page*>(self)->loop_.wake();
        return 0;
    }

    web::PageBackend sdl_;  // SDL for the page's whole life
    std::unique_ptr<Game> game_;
    web::FrameLoop loop_;
    bool hidden_ = false;
    bool stopped_ = false;
};

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void tilepop_hide(Page* page) {
    page->hide();
}
EMSCRIPTEN_KEEPALIVE void tilepop_show(Page* page) {
    page->show();
}
EMSCRIPTEN_KEEPALIVE void tilepop_stop(Page* page) {
    page->stop();
}
EMSCRIPTEN_KEEPALIVE void tilepop_music_arrived(Page* page) {
    page->musicArrived();
}
}

int main() {
    auto page = std::make_unique<Page>();
    if (!page->launch()) {
        std::fprintf(stderr, "tilepop: the game did not start\n");
        return 1;
    }
    // The page lives as long as the browser's page does; its scripts hold it from here on.
    notePage(page.release());
    return 0;
}
