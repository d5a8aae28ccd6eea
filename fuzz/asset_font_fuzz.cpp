// The asset pack's fonts as labels use them: any bytes open as a font that measures and draws the
// game's texts, or are refused, never a crash.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = TTF_Init() == 0;
    if (!ready) std::abort();
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, 24);
    if (!font) return 0;
    const char* text = "Score 1234 \xE5\xBE\x97\xE5\x88\x86";
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text, &w, &h);
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255}))
        SDL_FreeSurface(s);
    TTF_CloseFont(font);
    return 0;
}
