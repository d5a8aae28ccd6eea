#pragma once

#include <span>
#include <string>

#include "sfunityoffline/export.h"

namespace sfunityoffline {

// One thing the game can buy, by the product code the game sends.
struct Product {
    int code;
    int priceFen;  // price in fen (1/100 yuan)
    const char* name;
};

// Returns every product, by code from 0 to 11.
SFUNITYOFFLINE_API std::span<const Product> products();

// Finds the product with the given code; null when there is none.
SFUNITYOFFLINE_API const Product* findProduct(int code);

// Tells whether product code is sold only once to a player (the first-purchase and newcomer packs).
SFUNITYOFFLINE_API bool isOneTimeProduct(int code);

// Formats a price in fen for the player, e.g. "¥6.00".
SFUNITYOFFLINE_API std::string formatPrice(int priceFen);

}  // namespace sfunityoffline
