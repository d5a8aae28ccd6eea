#include "sfunityoffline/products.h"

#include <array>
#include <cstdio>

namespace sfunityoffline {

namespace {

constexpr std::array<Product, 12> kProducts{{
#define SFUNITYOFFLINE_PRODUCT(code, name, priceFen, oneTime, nameKey, ...) \
    {code, priceFen, oneTime, nameKey},
#include "sfunityoffline/product_table.def"
#undef SFUNITYOFFLINE_PRODUCT
}};

constexpr bool codesAreIndices() {
    for (std::size_t i = 0; i < kProducts.size(); ++i)
        if (kProducts[i].code != static_cast<int>(i)) return false;
    return true;
}
static_assert(codesAreIndices(), "product_table.def lists the codes 0 to 11 in order");

}  // namespace

std::span<const Product> products() {
    return kProducts;
}

const Product* findProduct(int code) {
    if (code < 0 || code >= static_cast<int>(kProducts.size())) return nullptr;
    return &kProducts[static_cast<std::size_t>(code)];
}

bool isOneTimeProduct(int code) {
    const Product* product = findProduct(code);
    return product && product->oneTime;
}

std::string formatPrice(int priceFen) {
    char text[32];
    std::snprintf(text, sizeof text, "\xC2\xA5%d.%02d", priceFen / 100, priceFen % 100);
    return text;
}

std::string formatButtonPrice(int priceFen) {
    if (priceFen % 100 != 0) return formatPrice(priceFen);
    char text[32];
    std::snprintf(text, sizeof text, "\xC2\xA5%d", priceFen / 100);
    return text;
}

}  // namespace sfunityoffline
