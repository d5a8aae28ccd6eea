#pragma once
// The one walk of a node tree in the order it is drawn, shared by drawing, touch order and the
// driver's lookups.

#include <optional>
#include <utility>

#include "stage/Node.h"

namespace stage {

// Walks node and every node under it in draw order: the children with z < 0, the node itself, then
// its other children (children are kept sorted by z, then by arrival). enter(node, parentState)
// returns the state the node hands down to its children, or nothing to leave the node and its whole
// subtree out; at(node, state) runs at the node's own place in the order. Neither may add or remove
// children of the nodes being walked.
template <class State, class Enter, class At>
void walkInDrawOrder(const Node& node, const State& parentState, Enter& enter, At& at) {
    const std::optional<State> state = enter(node, parentState);
    if (!state) return;
    const auto& children = node.getChildren();
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child)
        walkInDrawOrder(**child, *state, enter, at);
    at(node, *state);
    for (; child != children.end(); ++child) walkInDrawOrder(**child, *state, enter, at);
}

// Calls fn(node) for node and every node under it, in draw order.
template <class Fn>
void forEachInDrawOrder(const Node& node, Fn&& fn) {
    struct Nothing {};
    auto enter = [](const Node&, Nothing) { return std::optional<Nothing>(Nothing{}); };
    auto at = [&fn](const Node& n, Nothing) { fn(n); };
    walkInDrawOrder(node, Nothing{}, enter, at);
}

}  // namespace stage
