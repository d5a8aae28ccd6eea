#pragma once
// Font files found through fontconfig, opened at pixel sizes on demand; a CJK font stands in for texts
// that the asked-for font cannot show.

#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "stage/Types.h"

namespace stage::sdl {

class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Returns a font that shows every character of text, opened at px pixels; null when none opens.
    TTF_Font* fontFor(const std::string& text, const std::string& name, int px);
    // Returns the size of text (lines split at '\n') set at px pixels.
    Size measure(const std::string& text, const std::string& name, int px);

  private:
    std::string fileFor(const std::string& name);
    TTF_Font* open(const std::string& file, int px);

    bool ready_ = false;
    std::optional<std::string> fallbackFile_;  // looked up on first need
    std::map<std::string, std::string> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

// Returns the font file for a pattern such as "sans-serif" or "sans-serif:lang=zh-cn" (fontconfig's
// pick on the desktop, one of the pack's fonts in a web page); "" when none.
std::string matchFontFile(const std::string& pattern);

}  // namespace stage::sdl
