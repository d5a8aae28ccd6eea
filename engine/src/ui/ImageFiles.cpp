/*
 * Connects the widgets to the director's file search and backend, and turns their drawing into
 * draw commands. findImage needs both a path and a readable pixel size before it reports success,
 * so a widget holding an ImageFile can size itself at once. The draw helpers push a command and
 * then fill in the fields special to its kind.
 */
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
    // sharedPath supplies the string kept by the nodes, which later goes into each frame's draw
    // commands.
    return ImageFile{director->files().sharedPath(path), *size};
}

Size measureText(const std::string& text, const std::string& font, float size) {
    Director* director = Director::getInstance();
    return director ? director->backend().measureText(text, font, size) : Size();
}

void drawImage(DrawList& list, const Affine& world, Size size, float opacity, Color3B tint,
               const SharedString& path) {
    // The tint carries full alpha because the node's opacity travels separately in the command.
    list.push(DrawCommand::Kind::Image, world, size, opacity, {tint.r, tint.g, tint.b, 255}).image = path;
}

void drawPlaceholder(DrawList& list, const Affine& world, Size size, float opacity) {
    list.push(DrawCommand::Kind::Image, world, size, opacity, Color4B{}).placeholder = true;
}

void drawText(DrawList& list, const Affine& world, Size size, float opacity, Color4B color,
              const SharedString& text, const SharedString& font, float fontSize) {
    DrawCommand& cmd = list.push(DrawCommand::Kind::Text, world, size, opacity, color);
    cmd.text = text;
    cmd.font = font;
    cmd.fontSize = fontSize;
}

}  // namespace stage::detail
