#pragma once

#include <span>
#include <string>

#include "sfunityoffline/export.h"

namespace sfunityoffline {

// One thing the game can buy, by the product code the game sends (a row of product_table.def).
struct Product {
    int code;
    int priceFen;         // price in fen (1/100 yuan)
    bool oneTime;         // sold once to a player
    const char* nameKey;  // text key of the name the player sees
};

// Returns every product, by code from 0 to 11.
SFUNITYOFFLINE_API std::span<const Product> products();

// Finds the product with the given code; null when there is none.
SFUNITYOFFLINE_API const Product* findProduct(int code);

// Tells whether product code is sold only once to a player.
SFUNITYOFFLINE_API bool isOneTimeProduct(int code);

// Formats a price in fen for the player, e.g. "¥6.00".
SFUNITYOFFLINE_API std::string formatPrice(int priceFen);

// Describes what product code brings in plain words ("6 props and 10 gems"); "" when there is none.
SFUNITYOFFLINE_API std::string describeProduct(int code);

// Formats a price in fen as the paid buttons show it: whole yuan without decimals ("¥6"), else "¥0.50".
SFUNITYOFFLINE_API std::string formatButtonPrice(int priceFen);

}  // namespace sfunityoffline
