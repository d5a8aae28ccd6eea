/*
 * Builds node trees and timelines from layout documents given as files or as strings. File loads
 * take the parsed document from the director's cache, string loads parse each time, and both then
 * share the same builders. Problems travel as exceptions up to guarded, which logs one line and
 * returns null, so a caller gets a complete tree or nothing. An unusable main image is the
 * exception: its node is built with a placeholder and loading goes on.
 */
#include <functional>
#include <map>

#include "LayoutCache.h"
#include "LayoutDocument.h"
#include "TimelineReader.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Widget.h"

namespace stage::ui {

namespace {

using detail::Json;
using detail::LayoutError;

// Bounds the recursion of build, so a deeply nested document ends in an error rather than
// exhausting the stack. The root is depth 0, so depth 64 is accepted and 65 is refused.
constexpr int kMaxDepth = 64;

// Size of the placeholder drawn for a missing image, unless the layout gives a size.
constexpr Size kPlaceholderSize{64, 64};

// Turns one document's node descriptions into nodes. It keeps a reference to the file name, so the
// string must outlive the builder; designSize_ is used only as the initial size of colour layers.
class TreeBuilder {
  public:
    TreeBuilder(const std::string& file, Size designSize) : file_(file), designSize_(designSize) {}

    // Creates the node through make, applies the keys common to all types, then recurses into the
    // children. where is the path used in messages and grows on the way down.
    Ptr<Node> build(const Json& desc, const std::string& where, int depth) {
        if (depth > kMaxDepth)
            throw LayoutError(where + ": nodes nested deeper than " + std::to_string(kMaxDepth));
        if (!desc.is_object()) throw LayoutError(where + " must be an object");
        std::string type = detail::string(desc, "type", "", where);
        if (type.empty()) throw LayoutError(where + " has no \"type\"");
        std::string name = detail::string(desc, "name", "", where);
        // A child at index 2 of a root named menu, itself named play, is reported as root
        // 'menu'/children[2] 'play'.
        std::string here = name.empty() ? where : where + " '" + name + "'";

        Ptr<Node> node = make(type, desc, here);
        node->setName(name);
        node->setTag(detail::integer(desc, "tag", Node::INVALID_TAG, here));
        node->setPosition(detail::pair(desc, "pos", {0, 0}, here));
        // Plain nodes default to their corner and the other types to their centre, so changing a
        // type can shift a node whose layout names no anchor.
        Vec2 anchorDefault = type == "Node" ? Vec2(0, 0) : Vec2(0.5f, 0.5f);
        node->setAnchorPoint(detail::pair(desc, "anchor", anchorDefault, here));
        // Applied after make, so an explicit size replaces the one taken from an image or the
        // design size; without the key that size stays.
        if (desc.contains("size")) {
            Vec2 size = detail::pair(desc, "size", {0, 0}, here);
            node->setContentSize({size.x, size.y});
        }
        if (auto scale = desc.find("scale"); scale != desc.end()) {
            // Accepts either [x, y] or one number for both axes.
            if (scale->is_array()) {
                Vec2 s = detail::asPair(*scale, here + " \"scale\"");
                node->setScale(s.x, s.y);
            } else {
                node->setScale(detail::asNumber(*scale, here + " \"scale\""));
            }
        }
        node->setRotation(detail::number(desc, "rotation", 0, here));
        int opacity = detail::integer(desc, "opacity", 255, here);
        // Checked as an int, because the cast to eight bits would silently wrap values outside the
        // range.
        if (opacity < 0 || opacity > 255) throw LayoutError(here + " \"opacity\" must be 0..255");
        node->setOpacity(static_cast<uint8_t>(opacity));
        node->setVisible(detail::boolean(desc, "visible", true, here));

        if (auto children = desc.find("children"); children != desc.end()) {
            if (!children->is_array()) throw LayoutError(here + " \"children\" must be an array");
            for (size_t i = 0; i < children->size(); ++i) {
                const Json& childDesc = (*children)[i];
                Ptr<Node> child = build(childDesc, here + "/children[" + std::to_string(i) + "]", depth + 1);
                // z is read here rather than in build because it is an argument of addChild; the
                // root's z therefore has no effect.
                int z = childDesc.is_object() ? detail::integer(childDesc, "z", 0, here) : 0;
                node->addChild(child, z);
            }
        }
        return node;
    }

  private:
    // Makes the node of one type with its type's own keys.
    Ptr<Node> make(const std::string& type, const Json& desc, const std::string& where) {
        if (type == "Node") return Node::create();
        if (type == "Sprite") {
            std::string image = detail::string(desc, "image", "", where);
            if (image.empty()) return Sprite::create();
            // isMissing goes first and logs the gap. create can still fail for a file that exists
            // but cannot be used, and both cases end in the placeholder.
            Ptr<Sprite> sprite = isMissing(where, image) ? nullptr : Sprite::create(image);
            if (!sprite) {
                sprite = Sprite::create();
                sprite->showPlaceholder(kPlaceholderSize);
            }
            return sprite;
        }
        if (type == "ImageView") {
            std::string image = detail::string(desc, "image", "", where);
            // An empty name is not missing: it gives a view with neither image nor placeholder.
            Ptr<ImageView> view = isMissing(where, image) ? nullptr : ImageView::create(image);
            if (!view) {
                view = ImageView::create("");
                view->showPlaceholder(kPlaceholderSize);
            }
            return view;
        }
        if (type == "Button") {
            std::string normal = detail::string(desc, "normal", "", where);
            std::string pressed = detail::string(desc, "pressed", "", where);
            std::string disabled = detail::string(desc, "disabled", "", where);
            Ptr<Button> button =
                isMissing(where, normal) ? nullptr : Button::create(normal, pressed, disabled);
            if (!button) {
                // The substitute is created without images, so usable pressed and disabled images
                // are not shown either.
                button = Button::create("");
                button->showPlaceholder(kPlaceholderSize);
            }
            button->setTouchEnabled(detail::boolean(desc, "touchEnabled", true, where));
            button->setTitleText(detail::string(desc, "title", "", where));
            // The button's own font size serves as the default, so a layout without titleSize
            // leaves it unchanged.
            button->setTitleFontSize(detail::number(desc, "titleSize", button->getTitleFontSize(), where));
            return button;
        }
        if (type == "Text") {
            Ptr<Text> text =
                Text::create(detail::string(desc, "text", "", where), detail::string(desc, "font", "", where),
                             detail::number(desc, "fontSize", 24, where));
            text->setTextColor(detail::color(desc, "color", Color4B{}, false, where));
            return text;
        }
        if (type == "ColorLayer") {
            // The fill reads four components including alpha, unlike the text colour above, which
            // takes three.
            Color4B fill = detail::color(desc, "color", Color4B{0, 0, 0, 255}, true, where);
            auto layer = LayerColor::create(fill, designSize_.width, designSize_.height);
            layer->setCoversFrame(detail::boolean(desc, "coversFrame", false, where));
            return layer;
        }
        // Unknown types fail the whole load instead of leaving a hole in the tree.
        throw LayoutError(where + ": unknown type \"" + type + "\"");
    }

    // Tells whether a named image is not in the asset pack, saying so in one log line; the node then
    // shows the backend's placeholder so that the gap is visible.
    bool isMissing(const std::string& where, const std::string& image) {
        if (image.empty() || !FileUtils::getInstance()->fullPathForFilename(image).empty()) return false;
        log("layout: %s: %s: the image \"%s\" is missing; drawing a placeholder", file_.c_str(),
            where.c_str(), image.c_str());
        return true;
    }

    const std::string& file_;
    Size designSize_;
};

// Returns the size a layout that does not name its own is drawn for: the game's design.
Vec2 designSizeNow() {
    const Director* d = Director::getInstance();
    if (!d) return {0, 0};
    const RenderView* view = d->getOpenGLView();
    const Size design = view ? view->getDesignResolutionSize() : Size{};
    // A view without a positive design size in both directions counts as having none, and the
    // visible size is used instead.
    const Size size = design.width > 0 && design.height > 0 ? design : d->getVisibleSize();
    return {size.width, size.height};
}

Ptr<Node> buildTree(const Json& doc, const std::string& name) {
    auto root = doc.find("root");
    if (root == doc.end()) throw LayoutError("no \"root\" node");
    // The document's own size wins; the current design size is only the default for documents that
    // name none.
    Vec2 size = detail::pair(doc, "size", designSizeNow(), "the document");
    return TreeBuilder(name, {size.x, size.y}).build(*root, "root", 0);
}

// Runs one load step and turns a problem into the single log line of the contract.
template <class T>
Ptr<T> guarded(const std::string& name, const std::function<Ptr<T>()>& step) {
    try {
        return step();
    } catch (const LayoutError& e) {
        log("layout: %s: %s", name.c_str(), e.what());
    } catch (const std::exception& e) {
        // Catches what is not a LayoutError, such as other exceptions from the JSON library, so
        // that these also end in a log line and null.
        log("layout: %s: %s", name.c_str(), e.what());
    }
    return nullptr;
}

detail::LayoutCache& cache() {
    Director* d = Director::getInstance();
    // Throws instead of returning null, so callers must call this inside a guarded step, where it
    // becomes the log line.
    if (!d) throw LayoutError("no director to find the file");
    return d->layouts();
}

}  // namespace

Ptr<Node> LayoutLoader::load(const std::string& file) {
    // The temporary shared pointer lives until the end of the full expression, which keeps the
    // document alive while the tree is built. Each load makes new nodes from the same const
    // document.
    return guarded<Node>(file, [&] { return buildTree(*cache().document(file), file); });
}

Ptr<Node> LayoutLoader::loadFromString(const std::string& json, const std::string& name) {
    return guarded<Node>(name, [&] { return buildTree(detail::parseDocument(json), name); });
}

Ptr<ActionTimeline> LayoutLoader::loadTimeline(const std::string& file) {
    // Timelines made from the same unchanged file share one const TimelineData, while each has its
    // own play position.
    return guarded<ActionTimeline>(file, [&] { return ActionTimeline::create(cache().timeline(file)); });
}

Ptr<ActionTimeline> LayoutLoader::loadTimelineFromString(const std::string& json, const std::string& name) {
    // Nothing is cached here, so every call parses the text again; name appears only in log lines.
    return guarded<ActionTimeline>(
        name, [&] { return ActionTimeline::create(detail::readTimeline(detail::parseDocument(json))); });
}

}  // namespace stage::ui
