#include "sfunityoffline/products.h"

#include <array>
#include <cstdio>

namespace sfunityoffline {

namespace {

// The buttons name the shop's prices (2, 6, 8 and 10 yuan) and the packs' (8 and 18 yuan).
constexpr std::array<Product, 12> kProducts{{
#define SFUNITYOFFLINE_PRODUCT(code, priceFen, name) {code, priceFen, name},
#include "sfunityoffline/product_table.def"
#undef SFUNITYOFFLINE_PRODUCT
}};

}  // namespace

std::span<const Product> products() {
    return kProducts;
}

const Product* findProduct(int code) {
    if (code < 0 || code >= static_cast<int>(kProducts.size())) return nullptr;
    return &kProducts[static_cast<std::size_t>(code)];
}

bool isOneTimeProduct(int code) {
    return code == 0 || code == 1;
}

std::string formatPrice(int priceFen) {
    char text[32];
    std::snprintf(text, sizeof text, "\xC2\xA5%d.%02d", priceFen / 100, priceFen % 100);
    return text;
}

}  // namespace sfunityoffline
