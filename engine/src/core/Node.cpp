// The node tree: children by z-order then arrival, lookup, removal with clean-up, stage entry and exit.
#include "stage/Node.h"

#include <algorithm>
#include <typeinfo>

#include "Demangle.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Scheduler.h"

namespace stage {

Node::Node() = default;

Node::~Node() {
    // Children held elsewhere outlive this node, and their raw parent pointers would dangle.
    for (auto& child : children_) child->parent_ = nullptr;
    // A node that dies while registered leaves nothing behind that could call it.
    if (Director* d = Director::getInstance()) {
        d->scheduler().forgetTarget(this);
        d->eventDispatcher().removeEventListenersForTarget(this);
        d->notifications().removeAllObservers(this);
    }
}

Ptr<Node> Node::create() {
    return createWith<Node>();
}

// --- tree ---------------------------------------------------------------------------------------

void Node::addChild(const Ptr<Node>& child) {
    // Keeps the z the child already has; a null child is passed on so that insertChild can log it.
    addChild(child, child ? child->z_ : 0);
}

void Node::addChild(const Ptr<Node>& child, int z) {
    insertChild(child, z);
}

void Node::addChild(const Ptr<Node>& child, int z, int tag) {
    // The tag is set before insertion because insertChild may run the child's onEnter, which can
    // then already rely on it.
    if (child) child->tag_ = tag;
    insertChild(child, z);
}

void Node::addChild(const Ptr<Node>& child, int z, const std::string& name) {
    if (child) child->name_ = name;
    insertChild(child, z);
}

// All addChild forms end here. A child must be non-null, have no parent and not be this node or
// one of its ancestors; otherwise it is logged and the tree stays as it was.
void Node::insertChild(const Ptr<Node>& child, int z) {
    if (!child) {
        log("Node::addChild: refused a null child (parent %s)", typeName().c_str());
        return;
    }
    if (child->parent_) {
        log("Node::addChild: %s already has a parent; not added", child->typeName().c_str());
        return;
    }
    // The walk starts at this node itself, so adding a node to itself is refused too.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child.get()) {
            log("Node::addChild: adding %s would make a cycle; not added", child->typeName().c_str());
            return;
        }
    }
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = nextArrival_++;
    children_.insert(placeFor(z), child);
    changed();
    // Entering comes last, so the child's hooks find it fully linked, with its parent, z and place
    // among its siblings set.
    if (running_) child->onEnter();
}

// Takes out the child at a valid index. Exit and clean-up run while the child is still linked, so
// its hooks can reach the parent; only then is it unlinked.
void Node::detachChild(size_t index, bool cleanup) {
    Ptr<Node> child = children_[index];  // keeps it alive through its exit hooks
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The exit hooks may have changed the children; look the child up again by identity unless it
    // is still where it was.
    auto it = index < children_.size() && children_[index] == child
                  ? children_.begin() + static_cast<std::ptrdiff_t>(index)
                  : std::find(children_.begin(), children_.end(), child);
    // If a hook has already removed the child, there is nothing left to undo, and its parent_,
    // which may by now name another node, must not be cleared.
    if (it != children_.end()) {
        child->parent_ = nullptr;
        children_.erase(it);
        changed();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        log("Node::removeChild: null child");
        return;
    }
    // From the end: what goes is most often what came last (particles, digits, dialogs).
    for (size_t i = children_.size(); i-- > 0;) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
    log("Node::removeChild: %s is not a child of %s", child->typeName().c_str(), typeName().c_str());
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag))
        removeChild(c, cleanup);
    else
        log("Node::removeChildByTag: no child with tag %d", tag);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name))
        removeChild(c, cleanup);
    else
        log("Node::removeChildByName: no child named \"%s\"", name.c_str());
}

void Node::removeAllChildren(bool cleanup) {
    // Works on a copy because exit hooks may change children_; the parent check passes over a
    // child that a hook has already removed or moved.
    std::vector<Ptr<Node>> old = children_;
    for (auto& child : old)
        if (child->parent_ == this) removeChild(child.get(), cleanup);
}

// The parent's reference may be the last one, in which case this node is destroyed before the call
// returns; a caller without its own Ptr must not touch the node afterwards.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// With duplicate tags the first child in draw order wins, so removeChildByTag takes out just that
// one. The returned pointer carries no ownership.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : getChildren())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : getChildren())
        if (c->name_ == name) return c.get();
    return nullptr;
}

// The children stay in draw order as they arrive: a newcomer goes after every sibling with its z or
// less, which is where a sort by (z, arrival) would put it. Most arrive with the highest z so far.
std::vector<Ptr<Node>>::iterator Node::placeFor(int z) {
    if (children_.empty() || children_.back()->z_ <= z) return children_.end();
    // With siblings at z 0, 0 and 5, a newcomer with z 0 stops at the 5 and goes to index 2. The
    // search needs children_ sorted by z.
    return std::upper_bound(children_.begin(), children_.end(), z,
                            [](int value, const Ptr<Node>& c) { return value < c->z_; });
}

// Moves the node behind the siblings that share its new z. Setting the z it already has moves it
// too, since it counts as newly arrived.
void Node::setLocalZOrder(int z) {
    if (!parent_) {
        z_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const Ptr<Node>& c) { return c.get() == this; });
    if (it == siblings.end()) {
        z_ = z;
        return;
    }
    changed();
    Ptr<Node> self = *it;  // keeps this node alive while it moves
    // The node is taken out before z_ changes, because placeFor searches a list that must be
    // sorted throughout.
    siblings.erase(it);
    z_ = z;
    arrival_ = parent_->nextArrival_++;
    siblings.insert(parent_->placeFor(z), std::move(self));
}

// Ends actions, schedules and listeners for this node and its whole subtree. Notification
// observers are left in place; the destructor drops those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* d = Director::getInstance()) d->eventDispatcher().removeEventListenersForTarget(this);
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

// Nodes off the stage report nothing, as their changes do not alter the running scene.
void Node::changed() const {
    if (running_)
        if (Director* d = Director::getInstance()) d->noteSceneChange();
}

// --- running ------------------------------------------------------------------------------------

void Node::onEnter() {
    // Running is set first so a child added by an entering child's hook enters through addChild.
    running_ = true;
    // Hooks may change the tree, so the loop uses a copy. It skips children that have since left
    // and those already entered through addChild.
    std::vector<Ptr<Node>> kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
    // Actions, schedules and listeners of this node resume only after its children have entered.
    resume();
}

// Mirrors onEnter: the node is paused first, and running_ is cleared before the children exit, so
// a child added by an exit hook is not entered.
void Node::onExit() {
    pause();
    running_ = false;
    std::vector<Ptr<Node>> kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

// --- actions and schedules ------------------------------------------------------------------------

namespace {
// Used by the calls that start something, which log a missing director; the calls that stop or
// query do without and stay silent.
Scheduler* schedulerFor(const char* what) {
    Director* d = Director::getInstance();
    if (!d) log("%s: no director", what);
    return d ? &d->scheduler() : nullptr;
}
}  // namespace

Action* Node::runAction(const Ptr<Action>& action) {
    Scheduler* s = schedulerFor("Node::runAction");
    if (!s) return nullptr;
    if (!action) {
        log("Node::runAction: null action on %s", typeName().c_str());
        return nullptr;
    }
    // On a node off the stage the action is added as paused, and resume() in onEnter sets it
    // going. The schedule calls pass !running_ for the same reason.
    s->addAction(action, this, !running_);
    return action.get();
}

void Node::stopAllActions() {
    if (Director* d = Director::getInstance()) d->scheduler().removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    if (Director* d = Director::getInstance()) d->scheduler().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Director* d = Director::getInstance();
    return d ? d->scheduler().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Director* d = Director::getInstance();
    return d ? d->scheduler().getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::schedule(StepFn fn, float interval, const std::string& key) {
    if (Scheduler* s = schedulerFor("Node::schedule"))
        s->schedule(std::move(fn), this, interval, -1, 0, !running_, key);
}

void Node::scheduleOnce(StepFn fn, float delay, const std::string& key) {
    if (Scheduler* s = schedulerFor("Node::scheduleOnce"))
        s->schedule(std::move(fn), this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* d = Director::getInstance()) d->scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* d = Director::getInstance();
    return d && d->scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* d = Director::getInstance()) d->scheduler().unscheduleAllForTarget(this);
}

// Pauses this node alone, not its children; onExit reaches those by calling their own onExit.
void Node::pause() {
    if (Director* d = Director::getInstance()) {
        d->scheduler().pauseTarget(this);
        d->eventDispatcher().pauseEventListenersForTarget(this);
    }
}

// onEnter calls this as well, so a pause set by hand does not last through a new entry to the
// stage.
void Node::resume() {
    if (Director* d = Director::getInstance()) {
        d->scheduler().resumeTarget(this);
        d->eventDispatcher().resumeEventListenersForTarget(this);
    }
}

void Node::reloadImages() {
    // Holds a reference so that the node outlives its own reload and the loop over its children.
    Ptr<Node> self(this);
    reloadOwnImages();
    const auto children = children_;  // a copy: a reload may not change the tree, but stays safe
    for (const auto& child : children) child->reloadImages();
}

// --- naming -------------------------------------------------------------------------------------

std::string Node::typeName() const {
    return detail::className(typeid(*this));
}

}  // namespace stage
