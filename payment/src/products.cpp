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

// What each product brings, as the store's own plain words say it.
struct Contents {
    int gems;
    int props;
    const char* extra;
};

constexpr const char* None = nullptr;
constexpr const char* AllCards = "all eight card prizes";
constexpr const char* AllSignInDays = "all seven daily rewards";
constexpr const char* BoardSeconds = "more seconds on the treasure clock";

constexpr Contents kContents[] = {
#define SFUNITYOFFLINE_PRODUCT(code, name, priceFen, oneTime, nameKey, gems, bombs, oneColour, allColour, \
                               extra, ...)                                                                \
    {gems, (bombs) + (oneColour) + (allColour), extra},
#include "sfunityoffline/product_table.def"
#undef SFUNITYOFFLINE_PRODUCT
};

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

std::string describeProduct(int code) {
    if (!findProduct(code)) return "";
    const Contents& c = kContents[static_cast<std::size_t>(code)];
    if (c.extra) return c.extra;
    std::string text;
    if (c.props) text = std::to_string(c.props) + " props";
    if (c.gems) text += (text.empty() ? "" : " and ") + std::to_string(c.gems) + " gems";
    return text;
}

std::string formatButtonPrice(int priceFen) {
    if (priceFen % 100 != 0) return formatPrice(priceFen);
    char text[32];
    std::snprintf(text, sizeof text, "\xC2\xA5%d", priceFen / 100);
    return text;
}

}  // namespace sfunityoffline
