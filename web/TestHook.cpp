// The page's test hook: the driver's `dump` JSON of the running game, for a test that plays the page.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Dump.h"
#include "stage/Director.h"

// Returns the dump as a NUL-terminated string the caller frees (null before the game runs).
extern "C" EMSCRIPTEN_KEEPALIVE char* tilepop_dump() {
    auto* director = stage::Director::getInstance();
    if (!director) return nullptr;
    const std::string text = driver::dumpScreen(*director).dump();
    auto* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}
