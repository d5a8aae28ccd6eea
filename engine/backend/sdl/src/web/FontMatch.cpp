// A page has no fontconfig and no system fonts: the pack's own fonts answer every pattern.
#include <string>

#include "../FontLibrary.h"
#include "stage/FileUtils.h"

namespace stage::sdl {

std::string matchFontFile(const std::string& pattern) {
    auto contains = [&](const char* word) { return pattern.find(word) != std::string::npos; };
    const char* name = "fonts/DejaVuSans.ttf";
    if (contains("lang=zh") || contains("lang=ja") || contains("lang=ko"))
        name = "fonts/wqy-microhei.ttf";
    else if (contains("Mono") || contains("mono") || contains("Consolas") || contains("Courier"))
        name = "fonts/DejaVuSansMono.ttf";
    auto* files = FileUtils::getInstance();
    if (!files) return {};
    std::string path = files->fullPathForFilename(name);
    return files->isFileExist(path) ? path : std::string();
}

}  // namespace stage::sdl
