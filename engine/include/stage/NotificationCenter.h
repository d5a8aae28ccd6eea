#pragma once
// Named, synchronous notifications between objects that do not know each other.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/Ref.h"

namespace stage {

// A boxed integer, e.g. a payment result code sent as a notification's object.
class Integer : public Ref {
  public:
    static Ptr<Integer> create(int v);
    explicit Integer(int v = 0) : value_(v) {}
    int getValue() const { return value_; }

  private:
    int value_ = 0;
};

class Node;

// Observers belong to a node: a node drops its observers when it dies, and an observer's node is kept
// alive while its handler runs.
class NotificationCenter {
  public:
    using Handler = std::function<void(Ref* object)>;
    // Returns the running director's centre.
    static NotificationCenter* getInstance();
    // Adds an observer of name for target; one per (target, name), a second add replaces it. A null
    // target is refused with a log line.
    void addObserver(const Node* target, const std::string& name, Handler fn);
    void removeObserver(const Node* target, const std::string& name);
    // Removes every observer of target; returns how many.
    int removeAllObservers(const Node* target);
    // Calls every observer of name now, in order of registration; observers removed meanwhile are
    // skipped.
    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t observerCount(const std::string& name) const;

  private:
    struct Observer {
        const Node* target;
        std::string name;
        Handler fn;
        unsigned id;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
    unsigned nextId_ = 0;
};

}  // namespace stage
