#pragma once
// Which SDL renderer draws the window: the accelerated one where the machine has a GPU, SDL's
// software renderer on the window surface where the only OpenGL is a software one (it is faster
// there and does not load a software OpenGL driver). The choice is logged.

#include <SDL.h>

namespace stage::sdl {

// Creates the window's renderer; null (and a log line) when none can be made.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

}  // namespace stage::sdl
