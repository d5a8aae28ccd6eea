#pragma once
// What each product puts into the profile when its order succeeds, read from the one product table, so
// a purchase is granted the same way whether or not the dialog that asked for it is still open.

// Number of card rewards (the card-flip dialog's eight cards).
inline constexpr int kCardRewardCount = 8;

// The products by the game's names; the value is the product code sent to the payment library.
enum class ProductId : int {
#define SFUNITYOFFLINE_PRODUCT(code, name, ...) name = code,
#include "sfunityoffline/product_table.def"
#undef SFUNITYOFFLINE_PRODUCT
};

// Number of product codes (0 to 11).
inline constexpr int kProductCount = 0
#define SFUNITYOFFLINE_PRODUCT(...) +1
#include "sfunityoffline/product_table.def"
#undef SFUNITYOFFLINE_PRODUCT
    ;

// Returns the product code of product.
constexpr int codeOf(ProductId product) {
    return static_cast<int>(product);
}

// Grants the goods of a succeeded order of productCode; codes whose goods are not the profile's (the
// treasure continue's seconds) or outside 0 to 11 grant nothing.
void grantProductGoods(int productCode);
// Grants, for a succeeded order whose goods belonged to a board that has gone (the treasure continue's
// seconds), the gems of the shop package of the same price, so nothing paid is lost. Returns the gems
// granted: 0 when the product has goods of its own or no package costs the same.
int grantInPlaceOfBoardGoods(int productCode);
// Tells whether a succeeded order of productCode puts anything into the profile.
bool hasProductGoods(int productCode);
// Grants card reward tag (0 to 7); any other tag grants nothing.
void grantCardReward(int tag);
