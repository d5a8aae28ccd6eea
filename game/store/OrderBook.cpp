/*
 * Keeps the open orders in a map by id. Settling erases the entry, so a second answer with the
 * same id finds nothing, while forgetAsker() leaves the order open and clears only its dialog.
 */
#include "store/OrderBook.h"

#include <charconv>

const Order& OrderBook::open(int id, int productCode, const stage::Node* asker, double now) {
    lastId_ = id;
    // The returned reference holds until this order is settled, as a std::map does not move its
    // elements when others come or go.
    return orders_[id] = Order{id, productCode, asker, now};
}

std::optional<Order> OrderBook::settle(const std::string& text) {
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be the number: "12" passes, while "12x", an empty text or a value too
    // large for an int does not.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    auto found = orders_.find(id);
    if (found == orders_.end()) return std::nullopt;
    // Copied out first, because erasing destroys the entry.
    Order order = found->second;
    orders_.erase(found);
    return order;
}

const Order* OrderBook::find(int id) const {
    auto found = orders_.find(id);
    return found == orders_.end() ? nullptr : &found->second;
}

void OrderBook::forgetAsker(int id) {
    auto found = orders_.find(id);
    if (found != orders_.end()) found->second.asker = nullptr;
}

bool OrderBook::anyAskerPresent() const {
    for (const auto& [id, order] : orders_)
        if (order.asker) return true;
    return false;
}
