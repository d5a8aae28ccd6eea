#include "sfunityoffline/products.h"

#include <array>
#include <cstdio>

namespace sfunityoffline {

namespace {

// Prices follow the shop's buttons (2, 6, 8 and 10 yuan); the packs are priced to be worth it.
constexpr std::array<Product, 12> kProducts{{
    {0, 600, "First-purchase pack: 120 gems"},
    {1, 100, "Newcomer pack: 40 gems"},
    {2, 1000, "Limited-time pack: 180 gems"},
    {3, 400, "All eight card rewards"},
    {4, 400, "All seven sign-in rewards"},
    {5, 200, "30 gems"},
    {6, 600, "100 gems"},
    {7, 800, "130 gems"},
    {8, 1000, "160 gems"},
    {9, 2000, "Big pack: 15 props and 30 gems"},
    {10, 600, "Value pack: 6 props and 10 gems"},
    {11, 200, "Treasure mode: 15 more seconds"},
}};

}  // namespace

std::span<const Product> products() {
    return kProducts;
}

const Product* findProduct(int code) {
    if (code < 0 || code >= static_cast<int>(kProducts.size())) return nullptr;
    return &kProducts[static_cast<std::size_t>(code)];
}

std::string formatPrice(int priceFen) {
    char text[32];
    std::snprintf(text, sizeof text, "\xC2\xA5%d.%02d", priceFen / 100, priceFen % 100);
    return text;
}

}  // namespace sfunityoffline
