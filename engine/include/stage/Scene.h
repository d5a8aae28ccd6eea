#pragma once

#include "stage/Node.h"

namespace stage {

// The root of what is on screen; its content size is the visible size.
class Scene : public Node {
  public:
    static Ptr<Scene> create();
    bool init() override;
};

// A full-screen container node.
class Layer : public Node {
  public:
    static Ptr<Layer> create();
    bool init() override;
};

// A layer filled with one colour (dialog backdrops).
class LayerColor : public Layer {
  public:
    static Ptr<LayerColor> create(Color4B color);
    static Ptr<LayerColor> create(Color4B color, float width, float height);
    bool init(Color4B color, float width, float height);
    void draw(DrawList& list, const Affine& world, float opacity) const override;

  private:
    Color4B fill_;
};

}  // namespace stage
