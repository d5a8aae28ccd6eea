// Touch and key dispatch to listeners at scene-graph priority.
#include <algorithm>
#include <vector>

#include "stage/Director.h"
#include "stage/DrawOrder.h"
#include "stage/Events.h"
#include "stage/Log.h"
#include "stage/Scene.h"

namespace stage {

namespace {
// Tells whether a listener may be called now: registered, enabled, not paused, its node on the stage.
bool eligible(const EventListener& l) {
    const Node* n = l.getSceneGraphNode();
    return l.isRegistered() && l.isEnabled() && !l.isPaused() && n && n->isRunning();
}
}  // namespace

// Owns the registered listeners in entries. claimers holds those that accepted the touch in
// progress and can outlast their entries, which is why eligible() checks registration before each
// later call.
struct EventDispatcher::Impl {
    struct Entry {
        Ptr<EventListener> listener;
        bool touch;  // else keyboard
    };
    std::vector<Entry> entries;  // in order of registration
    std::vector<Ptr<EventListenerTouchOneByOne>> claimers;
    Ptr<Touch> touch = makeRef<Touch>();
    bool touchActive = false;

    // Removes the entries matching pred; the listeners die after the list is consistent again.
    template <class Pred>
    void removeWhere(Pred pred) {
        // Releasing a listener can run destructors that call back into the dispatcher, as ~Node
        // does, so the listeners are parked here until erase() has finished.
        std::vector<Ptr<EventListener>> gone;
        auto end =
            std::stable_partition(entries.begin(), entries.end(), [&](const Entry& e) { return !pred(e); });
        for (auto it = end; it != entries.end(); ++it) {
            // The listener may still be held by claimers or by a dispatch under way; clearing the
            // flag and the node makes eligible() refuse it from now on.
            it->listener->setRegistered(false);
            it->listener->setSceneGraphNode(nullptr);
            gone.push_back(std::move(it->listener));
        }
        entries.erase(end, entries.end());
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// A refused listener is logged and left unchanged. An accepted one must be removed before it can
// be added to another node.
void EventDispatcher::addEventListenerWithSceneGraphPriority(const Ptr<EventListener>& listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: refused a listener with a null %s", listener ? "node" : "listener");
        return;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher: listener is already registered; not added again");
        return;
    }
    // The kind is settled once, here; inTouchOrder relies on this flag when it downcasts with
    // static_cast, so the flag must match the real type.
    const bool touch = dynamic_cast<EventListenerTouchOneByOne*>(listener.get()) != nullptr;
    if (!touch && !dynamic_cast<EventListenerKeyboard*>(listener.get())) {
        log("EventDispatcher: refused a listener of an unknown kind");
        return;
    }
    listener->setSceneGraphNode(node);
    listener->setRegistered(true);
    // A listener added before its node enters the stage starts paused; Node::onEnter ends with
    // resume(), which lifts the pause.
    listener->setPaused(!node->isRunning());
    impl_->entries.push_back({listener, touch});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    impl_->removeWhere([listener](const Impl::Entry& e) { return e.listener.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    impl_->removeWhere([node](const Impl::Entry& e) { return e.listener->getSceneGraphNode() == node; });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (auto& e : impl_->entries)
        if (e.listener->getSceneGraphNode() == node) e.listener->setPaused(true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (auto& e : impl_->entries)
        if (e.listener->getSceneGraphNode() == node) e.listener->setPaused(false);
}

// Dropping the claimers as well means that the rest of a touch in progress reaches nobody.
void EventDispatcher::removeAllEventListeners() {
    impl_->claimers.clear();
    impl_->removeWhere([](const Impl::Entry&) { return true; });
}

size_t EventDispatcher::listenerCount() const {
    return impl_->entries.size();
}

// Gives the nodes rising numbers in draw order, so the highest belongs to the node drawn last;
// next carries the count on from the caller's value.
void EventDispatcher::numberInDrawOrder(const Node& root, unsigned& next) {
    forEachInDrawOrder(root, [&next](const Node& n) { n.drawIndex_ = next++; });
}

namespace {

// Returns the eligible listeners of one kind, the one whose node is drawn last first.
template <class L, class Entries>
std::vector<Ptr<L>> inTouchOrder(const Entries& entries, bool touch, unsigned (*indexOf)(const Node&),
                                 void (*number)(const Node&, unsigned&)) {
    std::vector<Ptr<L>> out;
    for (auto& e : entries)
        if (e.touch == touch && eligible(*e.listener))
            out.push_back(Ptr<L>(static_cast<L*>(e.listener.get())));
    // A single listener needs no sorting, which saves numbering the whole scene.
    if (out.size() < 2) return out;
    Director* d = Director::getInstance();
    Scene* scene = d ? d->getRunningScene() : nullptr;
    if (!scene) return out;
    unsigned next = 1;
    number(*scene, next);
    // Nodes numbered 5, 9 and 2 are served as 9, 5, 2. Listeners on the same node compare equal,
    // and the stable sort leaves them in order of registration.
    std::stable_sort(out.begin(), out.end(), [indexOf](const Ptr<L>& a, const Ptr<L>& b) {
        return indexOf(*a->getSceneGraphNode()) > indexOf(*b->getSceneGraphNode());
    });
    return out;
}

}  // namespace

// Offers the touch from the front backwards. A listener whose onTouchBegan returns true becomes a
// claimer and is the target of the later moves and the end; if it also swallows, the listeners
// behind it are not asked.
void EventDispatcher::dispatchTouchBegan(Vec2 p) {
    Impl& m = *impl_;
    // This must come before setStart: the Touch object is reused, and the old claimers are to be
    // told with the old touch's points.
    if (m.touchActive) dispatchTouchCancelled();  // one touch at a time: a new one ends the old
    m.touch->setStart(p);
    m.touchActive = true;
    m.claimers.clear();
    auto order = inTouchOrder<EventListenerTouchOneByOne>(m.entries, true, &drawIndexOf, &numberInDrawOrder);
    Ptr<Touch> touch = m.touch;
    Event event(Event::Type::Touch);
    for (auto& l : order) {
        if (!eligible(*l)) continue;             // removed, paused or gone from the stage meanwhile
        Ptr<Node> node(l->getSceneGraphNode());  // alive through the call
        const bool claimed = l->onTouchBegan && l->onTouchBegan(touch.get(), &event);
        if (claimed) {
            // A handler may accept the touch and remove its own listener in the same call; such a
            // listener gets no later calls, but it can still swallow the touch.
            if (l->isRegistered()) m.claimers.push_back(l);
            if (l->isSwallowTouches()) break;
        }
    }
}

namespace {

// Calls each listener that is still eligible, keeping its node alive through the call.
template <class L, class Call>
void callEach(const std::vector<Ptr<L>>& listeners, Event::Type type, Call call) {
    Event event(type);
    for (auto& l : listeners) {
        if (!eligible(*l)) continue;
        Ptr<Node> node(l->getSceneGraphNode());  // alive through the call
        call(*l, event);
    }
}

// The claimers are taken by value because a handler may begin a new touch or remove all listeners,
// and both clear the dispatcher's own list during the loop.
template <class Member>
void toClaimers(std::vector<Ptr<EventListenerTouchOneByOne>> claimers, const Ptr<Touch>& touch,
                Member member) {
    callEach(claimers, Event::Type::Touch, [&](EventListenerTouchOneByOne& l, Event& e) {
        auto& fn = l.*member;
        if (fn) fn(touch.get(), &e);
    });
}

template <class Member>
void toKeyListeners(const std::vector<Ptr<EventListenerKeyboard>>& order, int keyCode, Member member) {
    callEach(order, Event::Type::Keyboard, [&](EventListenerKeyboard& l, Event& e) {
        auto& fn = l.*member;
        if (fn) fn(keyCode, &e);
    });
}

}  // namespace

void EventDispatcher::dispatchTouchMoved(Vec2 p) {
    if (!impl_->touchActive) return;
    impl_->touch->setLocation(p);
    toClaimers(impl_->claimers, impl_->touch, &EventListenerTouchOneByOne::onTouchMoved);
}

void EventDispatcher::dispatchTouchEnded(Vec2 p) {
    if (!impl_->touchActive) return;
    impl_->touch->setLocation(p);
    // The touch is closed and its claimers are taken out before the handlers run, so a handler can
    // begin a new touch without this one being cancelled as well.
    impl_->touchActive = false;
    toClaimers(std::exchange(impl_->claimers, {}), impl_->touch, &EventListenerTouchOneByOne::onTouchEnded);
}

void EventDispatcher::dispatchTouchCancelled() {
    if (!impl_->touchActive) return;
    impl_->touchActive = false;
    toClaimers(std::exchange(impl_->claimers, {}), impl_->touch,
               &EventListenerTouchOneByOne::onTouchCancelled);
}

// Keys go to the eligible keyboard listeners, front first; unlike a touch, a key cannot be claimed
// or swallowed.
void EventDispatcher::dispatchKeyReleased(int keyCode) {
    toKeyListeners(
        inTouchOrder<EventListenerKeyboard>(impl_->entries, false, &drawIndexOf, &numberInDrawOrder), keyCode,
        &EventListenerKeyboard::onKeyReleased);
}

}  // namespace stage
