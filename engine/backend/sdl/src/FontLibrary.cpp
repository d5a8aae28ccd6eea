/*
 * Finds, opens and measures fonts, keeping each answer for the life of the library. A name is
 * turned into a file, a file and pixel size into an open font, and the font is used if it has the
 * text's glyphs; otherwise one Chinese-capable fallback takes the whole text. Failed lookups are
 * kept like successful ones, so each is logged once and not tried again. The library owns the
 * fonts it hands out and closes them when destroyed.
 */
#include "FontLibrary.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "stage/Log.h"

namespace stage::sdl {

namespace {

// Decodes UTF-8 into code points; a broken sequence reads as U+FFFD.
std::vector<Uint32> codePoints(const std::string& s) {
    std::vector<Uint32> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte
        // only, so decoding picks up again at the next byte.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For E4 B8 AD, len is 3 and the mask
        // 0x0F, leaving 4; the next two bytes add six bits each, giving 0x138 and then 0x4E2D.
        Uint32 cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool showsAll(TTF_Font* font, const std::string& text) {
    for (Uint32 cp : codePoints(text)) {
        // Line breaks are layout, not glyphs; a font lacking them must not be turned down for
        // that.
        if (cp == '\n' || cp == '\r') continue;
        if (!TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

bool looksLikeFontFile(const std::string& name) {
    auto ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

}  // namespace

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) stage::log("text: cannot start the font renderer (%s); labels stay empty", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

std::string FontLibrary::fileFor(const std::string& name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second;
    std::string file;
    std::error_code ec;
    if (looksLikeFontFile(name) && std::filesystem::is_regular_file(name, ec)) {
        file = name;
    } else {
        // Names with fontconfig's own syntax characters are treated as plain family names.
        std::string family;
        for (char c : name)
            if (c != ':' && c != '=' && c != '\\') family.push_back(c);
        if (family.empty()) family = "sans-serif";
        file = matchFontFile(family);
        if (file.empty()) file = matchFontFile("sans-serif");
    }
    if (file.empty()) stage::log("text: no font found for \"%s\"", name.c_str());
    files_[name] = file;
    return file;
}

TTF_Font* FontLibrary::open(const std::string& file, int px) {
    if (!ready_ || file.empty()) return nullptr;
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    px = std::max(px, 1);
    auto key = std::make_pair(file, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), px);
    if (!font) stage::log("text: cannot open font %s (%s)", file.c_str(), TTF_GetError());
    fonts_[key] = font;
    return font;
}

TTF_Font* FontLibrary::fontFor(const std::string& text, const std::string& name, int px) {
    TTF_Font* primary = open(fileFor(name), px);
    if (primary && showsAll(primary, text)) return primary;
    // An unset optional means not looked up yet, while an empty string means looked up and not
    // found, so the search runs once at most.
    if (!fallbackFile_) fallbackFile_ = matchFontFile("sans-serif:lang=zh-cn");
    TTF_Font* fallback = fallbackFile_->empty() ? nullptr : open(*fallbackFile_, px);
    // If the fallback does not open, the primary is still returned, even though it lacks some
    // glyphs; null is left for when neither opens.
    return fallback ? fallback : primary;
}

Size FontLibrary::measure(const std::string& text, const std::string& name, int px) {
    TTF_Font* font = fontFor(text, name, px);
    // Without a font the size is a guess from the byte count, one line high: 5 bytes at 20 px give
    // 60 by 20.
    if (!font) return {0.6f * px * static_cast<float>(text.size()), static_cast<float>(px)};
    int widest = 0, lines = 0;
    size_t start = 0;
    // The <= counts the empty line after a final break: "a\n" has two lines, and empty text has
    // one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace stage::sdl
