#pragma once
// The purchases asked for in this launch and not yet answered. Each order has an id the payment
// library carries back in its answer, so that every answer settles the order it belongs to, and only once.

#include <map>
#include <optional>
#include <string>

#include "stage/Node.h"

struct Order {
    int id = 0;
    int productCode = -1;
    // The dialog that asked, for identification only (never dereferenced); null once it has left.
    const stage::Node* asker = nullptr;
    // Unscaled time at which the order was opened.
    double openedAt = 0;
};

class OrderBook {
  public:
    // Opens order id (above every id opened before) for productCode asked by asker at time now;
    // returns it.
    const Order& open(int id, int productCode, const stage::Node* asker, double now);
    // Removes and returns the open order named by text (its id in decimal); nothing when the text
    // names no open order (never opened, or settled already).
    std::optional<Order> settle(const std::string& text);
    // Returns the open order with id, or null.
    const Order* find(int id) const;
    // Forgets the dialog of order id (it left while the order stays open).
    void forgetAsker(int id);
    // Tells whether some order is open on behalf of a dialog that is still there.
    bool anyAskerPresent() const;
    // Returns the id of the order opened last (0 before the first).
    int lastId() const { return lastId_; }
    // Returns the number of open orders.
    int openCount() const { return static_cast<int>(orders_.size()); }
    // Returns the open orders by id.
    const std::map<int, Order>& all() const { return orders_; }

  private:
    std::map<int, Order> orders_;
    int lastId_ = 0;
};
