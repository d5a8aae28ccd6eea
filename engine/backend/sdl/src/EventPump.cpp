/*
 * Drains SDL's event queue and passes each event on as a touch, a key, a lifecycle call or a new
 * view size. Two flags carry state between events: touching_ holds from a press on the picture
 * until its release or cancellation, and background_ makes repeated background or foreground
 * events count once. Window points pass through the director's current viewport, so a touch
 * follows the picture's present size and place.
 */
#include "stage/sdl/EventPump.h"

#include <SDL.h>

#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/sdl/SdlBackend.h"

namespace stage::sdl {

EventPump::EventPump(SdlBackend& backend, Director& director, Lifecycle lifecycle)
    : backend_(backend), director_(director), lifecycle_(std::move(lifecycle)) {}

bool EventPump::pump(int timeoutMs) {
    SDL_Event e;
    // With a zero timeout the wait is skipped and only events already queued are handled. quit_ is
    // not cleared again, so after a close each later call returns false too.
    if (timeoutMs > 0 && SDL_WaitEventTimeout(&e, timeoutMs)) handle(&e);
    while (SDL_PollEvent(&e)) handle(&e);
    return !quit_;
}

void EventPump::enterBackground() {
    if (background_) return;
    background_ = true;
    // A held touch is cancelled before the application hears of the background. With touching_
    // cleared, the button release that may still arrive is ignored and the touch does not end
    // twice.
    if (touching_) {
        touching_ = false;
        director_.touchCancelled();
    }
    if (lifecycle_.enterBackground) lifecycle_.enterBackground();
}

void EventPump::enterForeground() {
    // A window can be maximised without having been minimised; this check keeps that from calling
    // the application.
    if (!background_) return;
    background_ = false;
    if (lifecycle_.enterForeground) lifecycle_.enterForeground();
}

void EventPump::resized(int width, int height) {
    auto* view = director_.getOpenGLView();
    if (!view) return;
    // The view's frame resizes the window when the kept aspect corrects the user's size.
    const Size settled =
        backend_.settleResize(view->getFrameSize(), {static_cast<float>(width), static_cast<float>(height)});
    view->setFrameSize(settled.width, settled.height);
}

// Maps a point without the band check, so a drag that leaves the picture still moves and ends its
// touch. The half added to each coordinate aims at the pixel's centre: window x 10 becomes 10.5.
Vec2 EventPump::follow(int x, int y) const {
    return director_.getViewport().toDesign({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
}

// Maps a window point to design units; nothing when it lies in a band beside the picture.
std::optional<Vec2> EventPump::toDesign(int x, int y) const {
    const Viewport view = director_.getViewport();
    const Vec2 pixel{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    // An empty result keeps touching_ false in the press handler, so the motion and release that
    // follow such a press are dropped as well.
    if (!view.showsDesign(pixel)) return std::nullopt;
    return view.toDesign(pixel);
}

void EventPump::handle(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SDL reports sizes set by the program here as well as the user's, so a
                    // correction made in resized() can bring this event round again.
                    resized(e.window.data1, e.window.data2);
                    // A partial redraw builds on the picture already in the window, which no
                    // longer fits the new size; the next frame has to be drawn whole.
                    backend_.forgetPicture();
                    director_.requestRedraw();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    backend_.forgetPicture();  // the window's picture was lost or damaged
                    director_.requestRedraw();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press in a band reaches nothing; one that began on the picture is followed anywhere.
            if (e.button.button == SDL_BUTTON_LEFT && !touching_ && !background_) {
                if (auto p = toDesign(e.button.x, e.button.y)) {
                    touching_ = true;
                    director_.touchBegan(*p);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (touching_) director_.touchMoved(follow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && touching_) {
                // Cleared before the director is told, so the touch is already over here while
                // touchEnded runs.
                touching_ = false;
                director_.touchEnded(follow(e.button.x, e.button.y));
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                director_.keyReleased(KEY_BACK);
            break;
        default:
            break;
    }
}

}  // namespace stage::sdl
