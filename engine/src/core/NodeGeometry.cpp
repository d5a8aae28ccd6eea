// Node transforms, bounding box and the draw walk.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "stage/DrawList.h"
#include "stage/Node.h"

namespace stage {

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
    const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::getNodeToParentTransform() const {
    return localTransform(1);
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const {
    const Affine t = getNodeToParentTransform();
    const float w = contentSize_.width, h = contentSize_.height;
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
    if (!visible_) return;
    Affine local;
    if (rotation_ == 0) {
        // Most nodes are not turned: the same sums as localTransform's, without its call and cosines.
        local.a = scaleX_ * orbitSquash_;
        local.d = scaleY_;
        local.tx = position_.x - local.a * (anchor_.x * contentSize_.width);
        local.ty = position_.y - local.d * (anchor_.y * contentSize_.height);
    } else {
        local = localTransform(orbitSquash_);
    }
    local.tx += drawOffset_.x;
    local.ty += drawOffset_.y;
    const Affine world = parentWorld.concat(local);
    const float opacity = parentOpacity * static_cast<float>(opacity_) / 255.0f;
    // Drawing changes no children, so the range is read once rather than after every call.
    const Ptr<Node>* kid = children_.data();
    const Ptr<Node>* const end = kid + children_.size();
    for (; kid != end && (*kid)->z_ < 0; ++kid) (*kid)->visit(list, world, opacity);
    draw(list, world, opacity);
    for (; kid != end; ++kid) (*kid)->visit(list, world, opacity);
}

}  // namespace stage
