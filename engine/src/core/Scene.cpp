/*
 * Builds containers sized to the director's visible area and a node that draws a colour-filled
 * rectangle. Sizes are read once, when the node is created, so this code does not follow a later
 * change of the visible area.
 */
#include "stage/Scene.h"

#include "stage/Director.h"
#include "stage/DrawList.h"

namespace stage {

namespace {
Size visibleSize() {
    Director* d = Director::getInstance();
    // Without a director the size falls back to a default Size, and init still succeeds.
    return d ? d->getVisibleSize() : Size{};
}
}  // namespace

Ptr<Scene> Scene::create() {
    return createWith<Scene>();
}

bool Scene::init() {
    setContentSize(visibleSize());
    return true;
}

Ptr<Layer> Layer::create() {
    return createWith<Layer>();
}

bool Layer::init() {
    setContentSize(visibleSize());
    return true;
}

Ptr<LayerColor> LayerColor::create(Color4B color) {
    const Size s = visibleSize();
    return create(color, s.width, s.height);
}

Ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    return createWith<LayerColor>(color, width, height);
}

bool LayerColor::init(Color4B color, float width, float height) {
    fill_ = color;
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(DrawList& list, const Affine& world, float opacity) const {
    list.push(DrawCommand::Kind::Rect, world, getContentSize(), opacity, fill_).coversFrame = coversFrame();
}

}  // namespace stage
