// Node transforms, bounding box and the draw walk.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "stage/DrawList.h"
#include "stage/DrawOrder.h"
#include "stage/Node.h"

namespace stage {

// Builds the matrix from scale, then rotation, then position; squash narrows the x axis only. At
// 90 degrees and scale 1 the terms are a 0, b -1, c 1, d 0, so the local point (1, 0) turns to (0,
// -1), which is clockwise.
Affine Node::localTransform(float squash) const {
    // Rotation is clockwise on screen with y up, i.e. a negative mathematical angle. Most nodes are
    // not turned, and the draw walk runs this for every node every frame.
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        const double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    const float sx = scaleX_ * squash, sy = scaleY_;
    Affine t;
    t.a = cs * sx;
    t.b = -sn * sx;
    t.c = sn * sy;
    t.d = cs * sy;
    // Shifts the node so that its anchor lands on position_. A 100 by 50 node with anchor 0.5, 0.5
    // and scale 2, not turned, gets tx = x - 100 and ty = y - 50.
    const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

// Leaves out orbitSquash_ and drawOffset_, which only visit() applies, so the bounding box and the
// point conversions ignore both.
Affine Node::getNodeToParentTransform() const {
    return localTransform(1);
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the nearest parent first and the
    // root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const {
    const Affine t = getNodeToParentTransform();
    const float w = contentSize_.width, h = contentSize_.height;
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one. A 100 by 50 node turned by 90 degrees gives a box 50 wide and 100 high.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({0, h}), t.apply({w, h})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getNodeToWorldTransform().inverse().apply(world);
}

void Node::draw(DrawList&, const Affine&, float) const {}

void Node::setCoversFrame(bool covers) {
    if (coversFrame_ == covers) return;
    coversFrame_ = covers;
    changed();
}

void Node::visit(DrawList& list, const Affine& parentWorld, float parentOpacity) const {
    struct Drawn {
        Affine world;
        float opacity;
    };
    auto enter = [](const Node& n, const Drawn& parent) -> std::optional<Drawn> {
        if (!n.visible_) return std::nullopt;
        Affine local;
        if (n.rotation_ == 0) {
            // Most nodes are not turned: the same sums as localTransform's, without its call and cosines.
            local.a = n.scaleX_ * n.orbitSquash_;
            local.d = n.scaleY_;
            local.tx = n.position_.x - local.a * (n.anchor_.x * n.contentSize_.width);
            local.ty = n.position_.y - local.d * (n.anchor_.y * n.contentSize_.height);
        } else {
            local = n.localTransform(n.orbitSquash_);
        }
        // Added after rotation and scale, so the offset is measured along the parent's axes.
        local.tx += n.drawOffset_.x;
        local.ty += n.drawOffset_.y;
        // Opacity multiplies down the tree: 51 under a parent at 0.5 gives 0.5 * 51 / 255 = 0.1.
        return Drawn{parent.world.concat(local), parent.opacity * static_cast<float>(n.opacity_) / 255.0f};
    };
    auto at = [&list](const Node& n, const Drawn& drawn) { n.draw(list, drawn.world, drawn.opacity); };
    walkInDrawOrder(*this, Drawn{parentWorld, parentOpacity}, enter, at);
}

}  // namespace stage
