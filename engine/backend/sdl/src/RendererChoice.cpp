#include "RendererChoice.h"

#include <filesystem>
#include <string>

#include "stage/Log.h"

namespace stage::sdl {

namespace {

// Tells whether the machine shows a GPU: Linux lists one as a render node under /dev/dri.
bool hasGpu() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// Returns the OpenGL renderer string of the current context ("" when there is none).
std::string glRendererName() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

bool isSoftwareGl(const std::string& name) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

SDL_Renderer* logged(SDL_Renderer* renderer, const char* why) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        stage::debug("video: drawing with SDL's %s renderer (%s)", info.name, why);
    return renderer;
}

}  // namespace

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked && *asked) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0))
            return logged(r, "asked for by SDL_RENDER_DRIVER");
    }
    if (hasGpu()) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            const std::string gl = glRendererName();
            if (!isSoftwareGl(gl)) return logged(r, "the machine has a GPU");
            stage::log("video: the OpenGL driver is a software one (%s)", gl.c_str());
            SDL_DestroyRenderer(r);
        }
    }
    // The window surface straight (X11 shared memory), not through an OpenGL texture: SDL would
    // otherwise load the OpenGL driver just to test it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE))
        return logged(r, "no GPU: software drawing on the window surface");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return logged(r, "the only one available");
    stage::log("video: no renderer for the window (%s)", SDL_GetError());
    return nullptr;
}

}  // namespace stage::sdl
