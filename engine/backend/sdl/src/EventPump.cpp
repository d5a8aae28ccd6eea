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
    if (timeoutMs > 0 && SDL_WaitEventTimeout(&e, timeoutMs)) handle(&e);
    while (SDL_PollEvent(&e)) handle(&e);
    return !quit_;
}

void EventPump::enterBackground() {
    if (background_) return;
    background_ = true;
    if (touching_) {
        touching_ = false;
        director_.touchCancelled();
    }
    if (lifecycle_.enterBackground) lifecycle_.enterBackground();
}

void EventPump::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (lifecycle_.enterForeground) lifecycle_.enterForeground();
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
                    if (auto* view = director_.getOpenGLView())
                        view->setFrameSize(static_cast<float>(e.window.data1),
                                           static_cast<float>(e.window.data2));
                    director_.requestRedraw();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    director_.requestRedraw();  // the window's picture was lost or damaged
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !touching_ && !background_) {
                touching_ = true;
                director_.touchBegan(backend_.toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (touching_) director_.touchMoved(backend_.toDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && touching_) {
                touching_ = false;
                director_.touchEnded(backend_.toDesign(e.button.x, e.button.y));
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
