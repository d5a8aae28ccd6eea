// Named notifications, posted synchronously to observers in order of registration.
#include "stage/NotificationCenter.h"

#include <algorithm>

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Node.h"

namespace stage {

Ptr<Integer> Integer::create(int v) {
    return makeRef<Integer>(v);
}

NotificationCenter* NotificationCenter::getInstance() {
    Director* d = Director::getInstance();
    return d ? &d->notifications() : nullptr;
}

// Keeps at most one observer for each pair of target and name; adding the pair again replaces the
// handler.
void NotificationCenter::addObserver(const Node* target, const std::string& name, Handler fn) {
    if (!target) {
        log("NotificationCenter: refused an observer of \"%s\" without a node", name.c_str());
        return;
    }
    auto o = std::make_shared<Observer>(Observer{target, name, std::move(fn), nextId_++});
    for (auto& slot : observers_) {
        if (slot->target == target && slot->name == name) {
            // Replaced in place: keeps its turn; a post under way calls neither the old nor the new.
            slot->removed = true;
            slot = std::move(o);
            return;
        }
    }
    observers_.push_back(std::move(o));
}

void NotificationCenter::removeObserver(const Node* target, const std::string& name) {
    // Destroying a handler can destroy a node it captured, and ~Node calls back into
    // removeAllObservers. gone delays that until erase_if has finished with the list.
    std::vector<std::shared_ptr<Observer>> gone;
    std::erase_if(observers_, [&](std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        // A post under way holds its own snapshot, so this flag is what stops it from calling the
        // observer.
        o->removed = true;
        gone.push_back(o);
        return true;
    });
}

// Returns how many observers were removed, 0 if the target had none.
int NotificationCenter::removeAllObservers(const Node* target) {
    std::vector<std::shared_ptr<Observer>> gone;
    std::erase_if(observers_, [&](std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true;
        gone.push_back(o);
        return true;
    });
    return static_cast<int>(gone.size());
}

// Calls a snapshot of the matching observers. One added by a handler waits for the next post, one
// removed is skipped, and the shared pointers keep a handler alive even if it removes itself while
// running. object is handed on unchecked, so handlers must expect whatever the poster passes, null
// included.
void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (auto& o : observers_)
        if (o->name == name) snapshot.push_back(o);
    for (auto& o : snapshot) {
        if (o->removed || !o->fn) continue;
        const Ptr<const Node> keep(o->target);  // the handler may remove its own node
        o->fn(object);
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(observers_.begin(), observers_.end(), [&](auto& o) { return o->name == name; }));
}

}  // namespace stage
