/*
 * Gives interface nodes their touch handling: a touch that lands on the widget becomes highlight
 * changes and BEGAN, MOVED, ENDED or CANCELED callbacks. The listener is added on entering the
 * stage, or when touch is enabled there, and dropped on leaving or when touch is disabled. Changes
 * of the enabled or highlighted state go through setters that ignore repeats and then call
 * onPressStateChanged, where subclasses can react.
 */
#include "stage/ui/Widget.h"

#include "stage/Director.h"

namespace stage::ui {

Ptr<Widget> Widget::create() {
    return createWith<Widget>();
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    // Off stage it is enough to store the flag, as onEnter reads it and starts listening then.
    if (!isRunning()) return;
    if (on)
        listen();
    else
        stopListening();
}

void Widget::showPlaceholder(Size size) {
    placeholder_ = true;
    setContentSize(size);
}

void Widget::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    changed();
    onPressStateChanged();
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) listen();
}

void Widget::onExit() {
    stopListening();
    Node::onExit();
}

void Widget::listen() {
    Director* director = Director::getInstance();
    // Keeping an existing listener stops a second call from registering the widget twice.
    if (!director || listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        // Returning false declines the touch, leaving it to listeners further back. Ancestors are
        // checked too, because a widget's own flag stays true when its parent is hidden.
        if (!touchEnabled_ || !enabled_ || !isVisible() || !ancestorsVisible()) return false;
        if (!hitTest(touch->getLocation())) return false;
        // The callback may release the last other reference to this widget, so this one keeps it
        // alive until the handler returns.
        Ptr<Widget> keep(this);
        setHighlighted(true);
        fire(TouchEventType::BEGAN);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        Ptr<Widget> keep(this);
        setHighlighted(hitTest(touch->getLocation()));
        fire(TouchEventType::MOVED);
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        Ptr<Widget> keep(this);
        bool inside = hitTest(touch->getLocation());
        setHighlighted(false);
        // Lifting the finger outside the box cancels the press instead of completing it.
        fire(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        Ptr<Widget> keep(this);
        setHighlighted(false);
        fire(TouchEventType::CANCELED);
    };
    director->eventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::stopListening() {
    if (!listener_) return;
    if (Director* director = Director::getInstance())
        director->eventDispatcher().removeEventListener(listener_.get());
    listener_.reset();
    // The removed listener will not report the end of a touch in progress, so the highlight is
    // cleared here.
    setHighlighted(false);
}

void Widget::setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    changed();
    onPressStateChanged();
}

void Widget::fire(TouchEventType type) {
    TouchCallback cb = callback_;  // the callback may replace itself
    if (cb) cb(this, type);
}

bool Widget::hitTest(Vec2 world) const {
    // In local space the box starts at 0,0. For a 100 by 40 widget, local point 120,10 is a miss.
    Vec2 local = convertToNodeSpace(world);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::ancestorsVisible() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

std::string Widget::typeName() const {
    return "Widget";
}

}  // namespace stage::ui
