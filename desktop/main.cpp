// tilepop: the game in a desktop window.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BoardShortcut.h"
#include "DataFolder.h"
#include "DesktopOptions.h"
#include "PaymentPrompt.h"
#include "Shutdown.h"
#include "WindowPlacement.h"
#include "app/Language.h"
#include "main/AppDelegate.h"
#include "sfunityoffline/control.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/sdl/EventPump.h"
#include "stage/sdl/SdlBackend.h"

namespace {

// The asset pack: --assets, else the one TILEPOP_ASSETS names, else the one built with the program.
std::string assetFolder(const desktop::DesktopOptions& options) {
    if (!options.assetDir.empty()) return options.assetDir;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("TILEPOP_ASSETS"); env && *env) return env;
    return TILEPOP_ASSET_DIR;
}

// Seconds from an arbitrary starting point, so that differences between two calls are what count.
double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
}

}  // namespace

// Sets up in a fixed order: options, data folder, backend, director, payment prompt, game. Returns
// 0 after help or a finished run, 1 when the display or the game does not start, and 2 for a bad
// command line.
int main(int argc, char** argv) {
    auto parsed = desktop::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* help = std::get_if<desktop::Help>(&parsed)) {
        std::fputs(help->text.c_str(), stdout);
        return 0;
    }
    if (auto* why = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "tilepop: %s\nRun tilepop --help for the options.\n", why->c_str());
        return 2;
    }
    desktop::DesktopOptions options = std::get<desktop::DesktopOptions>(parsed);
    stage::Log::setDebug(options.verbose || desktop::debugRequested());
    // Filled in before its first use, so that the saves, the payment library and the window's file
    // share one folder.
    if (options.dataDir.empty()) options.dataDir = desktop::defaultDataDir();
    desktop::SaveNotice saveNotice(desktop::prepareDataFolder(options.dataDir));

    // The game's own handlers take the end signals (Shutdown.h), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    auto backend = std::make_unique<stage::sdl::SdlBackend>();
    if (!backend->ok()) {
        std::fprintf(stderr, "tilepop: no display (%s)\n", SDL_GetError());
        return 1;
    }
    // Taken before the move below, which leaves backend empty; the object itself lives on in the
    // director.
    stage::sdl::SdlBackend& sdl = *backend;
    stage::Director director(std::move(backend));
    director.random().seedFromEntropy();
    desktop::catchEndSignals();
    director.files().setWritablePath(options.dataDir);
    director.files().setSearchPaths({assetFolder(options)});
    sfunityoffline::setDataDirectory(options.dataDir);
    sfunityoffline::setTraces(stage::Log::isDebug());
    // Declared after the director and outside the game's block, so it outlives the game and is
    // destroyed before the director.
    desktop::PaymentPrompt prompt;

    {
        AppDelegate app;
        // Needs SDL's video, which the backend has brought up by now, and must come before the
        // launch, which takes its window size from here.
        const desktop::Placement placement = desktop::openingPlacement(options.dataDir);
        // The locale speaks for the player until they pick a language in the game.
        app.setSystemLanguage(!options.language.empty()
                                  ? options.language
                                  : Language::fromLocales({std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                           std::getenv("LANG")}));
        app.setWindowSize(options.size ? *options.size
                                       : stage::Size(static_cast<float>(placement.width),
                                                     static_cast<float>(placement.height)));
        if (!app.applicationDidFinishLaunching()) {
            std::fprintf(stderr, "tilepop: the game did not start\n");
            return 1;
        }
        // With --size the kept corner is not applied, as it belongs to a window of another size.
        if (!options.size) desktop::moveWindow(sdl.window(), placement);
        if (options.board) desktop::startBoard(*options.board);
        sdl.setKeepAspect(options.keepAspect);

        stage::sdl::EventPump pump(
            sdl, director,
            {[&] { app.applicationDidEnterBackground(); }, [&] { app.applicationWillEnterForeground(); }});
        const double start = seconds();
        double last = start, next = start;
        while (!director.isEnded()) {
            // The signal is looked at after the pump, so one that arrives during the pump ends the
            // loop without another frame.
            if (!pump.pump(director.isAnimating() ? 0 : 100) || desktop::endSignal()) break;
            prompt.serve(sdl.window());
            const double now = seconds();
            // Time counts from the start of the loop, not of the program. The screenshot is asked
            // for before the last mainLoop, which still has to run to serve it.
            if (options.quitAfter && now - start >= *options.quitAfter) {
                if (!options.screenshot.empty()) {
                    sdl.requestScreenshot(options.screenshot);
                    director.requestRedraw();
                }
                director.mainLoop(std::min(now - last, 0.25));
                break;
            }
            // A stall (a dragged window, a debugger) does not fast-forward the game.
            director.mainLoop(std::min(now - last, 0.25));
            saveNotice.frame(director);
            last = now;
            const double interval = director.getAnimationInterval();
            // At an interval of 16.7 ms, a frame due at 100 ms sets the next one to 116.7 ms even
            // if it began at 101, so small delays do not add up. After a stall until 500 ms the
            // maximum gives 500, and the missed frames are not made up in a burst.
            next = std::max(next + interval, now);
            const double wait = next - seconds();
            // The cast drops the fraction, so 10.7 ms asks for 10. Waits of a millisecond or less
            // are skipped.
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
        if (const int signal = desktop::endSignal())
            stage::log("tilepop: %s: keeping the game and ending", desktop::endSignalName(signal));
        // The window's close, a signal or --quit-after: kept as the board's power button keeps it.
        if (!director.isEnded()) app.applicationWillTerminate();
        // Runs while the director still holds the backend, and so while the window can be asked
        // for its place.
        desktop::rememberWindow(sdl.window(), options.dataDir);
    }  // the application ends here: the profile is flushed by its teardown
    return 0;
}
