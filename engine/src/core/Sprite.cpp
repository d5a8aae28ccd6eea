/*
 * Turns an image name into a full path and pixel size, and emits an image draw command for it.
 * Creation by name, setTexture and reloadOwnImages share findImage, which resolves the name
 * through the director's files and asks its backend for the size. The requested name is kept
 * beside the resolved path, so that a reload can resolve it again.
 */
#include "stage/Sprite.h"

#include "stage/Director.h"
#include "stage/DrawList.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"

namespace stage {

namespace {

// Returns the full path and pixel size of an image asset, or nothing (with a log line naming it).
std::optional<std::pair<SharedString, Size>> findImage(const std::string& file) {
    Director* d = Director::getInstance();
    if (!d) {
        log("Sprite: no director to load \"%s\"", file.c_str());
        return std::nullopt;
    }
    std::string full = d->files().fullPathForFilename(file);
    if (full.empty()) {
        log("Sprite: image not found: \"%s\"", file.c_str());
        return std::nullopt;
    }
    auto size = d->backend().imageSize(full);
    if (!size) {
        log("Sprite: cannot read image \"%s\" (%s)", file.c_str(), full.c_str());
        return std::nullopt;
    }
    return std::pair{d->files().sharedPath(full), *size};
}

}  // namespace

Ptr<Sprite> Sprite::create(const std::string& file) {
    return createWith<Sprite>(file);
}

Ptr<Sprite> Sprite::create() {
    return createWith<Sprite>();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) {
    setAnchorPoint({0.5f, 0.5f});
    return setTexture(file);
}

bool Sprite::setTexture(const std::string& file) {
    auto image = findImage(file);
    // A failed lookup leaves before anything is assigned, so the previous image and size stay.
    if (!image) return false;
    file_ = file;
    fullPath_ = std::move(image->first);
    setContentSize(image->second);
    changed();
    return true;
}

void Sprite::reloadOwnImages() {
    if (file_.empty()) return;
    auto image = findImage(file_);
    // The size is set again only when the name now resolves to a different path.
    if (!image || image->first == fullPath_) return;
    fullPath_ = std::move(image->first);
    setContentSize(image->second);
    changed();
}

void Sprite::showPlaceholder(Size size) {
    placeholder_ = true;
    setContentSize(size);
    changed();
}

void Sprite::draw(DrawList& list, const Affine& world, float opacity) const {
    // With neither an image nor a placeholder, nothing is drawn.
    if (fullPath_.empty() && !placeholder_) return;
    const Color3B& tint = getColor();
    DrawCommand& cmd =
        list.push(DrawCommand::Kind::Image, world, getContentSize(), opacity, {tint.r, tint.g, tint.b, 255});
    cmd.image = fullPath_;
    // A resolved image wins: placeholder_ stays set after setTexture, but the command is marked
    // only while the path is empty.
    cmd.placeholder = fullPath_.empty();
    cmd.flippedX = flippedX_;
    cmd.coversFrame = coversFrame();
}

}  // namespace stage
