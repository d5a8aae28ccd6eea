#include "ImageFiles.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"

namespace stage::detail {

std::optional<ImageFile> findImage(const std::string& name) {
    Director* director = Director::getInstance();
    if (!director) {
        log("ui: no director to look up the image %s", name.c_str());
        return std::nullopt;
    }
    std::string path = director->files().fullPathForFilename(name);
    if (path.empty()) {
        log("ui: cannot find the image %s", name.c_str());
        return std::nullopt;
    }
    std::optional<Size> size = director->backend().imageSize(path);
    if (!size) {
        log("ui: cannot read the image %s", path.c_str());
        return std::nullopt;
    }
    return ImageFile{path, *size};
}

Size measureText(const std::string& text, const std::string& font, float size) {
    Director* director = Director::getInstance();
    return director ? director->backend().measureText(text, font, size) : Size();
}

}  // namespace stage::detail
