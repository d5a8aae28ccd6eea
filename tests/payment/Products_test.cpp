#include "sfunityoffline/products.h"

#include <gtest/gtest.h>

namespace {

TEST(Products, EveryProductCodeHasAPrice) {
    ASSERT_EQ(sfunityoffline::products().size(), 12u);
    for (int code = 0; code < 12; ++code) {
        const sfunityoffline::Product* product = sfunityoffline::findProduct(code);
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->code, code);
        EXPECT_GT(product->priceFen, 0);
        EXPECT_EQ(std::string(product->nameKey), "product_" + std::to_string(code)) << "a key of the texts";
    }
    EXPECT_EQ(sfunityoffline::findProduct(-1), nullptr);
    EXPECT_EQ(sfunityoffline::findProduct(12), nullptr);
}

TEST(Products, TheShopsGemPacksCostWhatTheirButtonsSay) {
    // The buttons are named Button_2Y, Button_6Y, Button_8Y and Button_10Y.
    const std::vector<std::pair<int, int>> shop{{5, 200}, {6, 600}, {7, 800}, {8, 1000}};
    for (const auto& [code, fen] : shop) EXPECT_EQ(sfunityoffline::findProduct(code)->priceFen, fen) << code;
}

TEST(Products, OnlyThePacksThatSetABoughtFlagAreSoldOnce) {
    for (int code = 0; code < 12; ++code)
        EXPECT_EQ(sfunityoffline::isOneTimeProduct(code), code == 0 || code == 1 || code == 10) << code;
    EXPECT_FALSE(sfunityoffline::isOneTimeProduct(12));
}

TEST(Products, DescribesWhatEachBrings) {
    const std::pair<int, const char*> cases[] = {
        {0, "120 gems"},
        {3, "all eight card prizes"},
        {9, "15 props and 30 gems"},
        {10, "6 props and 10 gems"},
        {12, ""},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(sfunityoffline::describeProduct(code), text) << code;
}

TEST(Products, FormatsPricesInYuan) {
    EXPECT_EQ(sfunityoffline::formatPrice(600),
              "\xC2\xA5"
              "6.00");
    EXPECT_EQ(sfunityoffline::formatPrice(5),
              "\xC2\xA5"
              "0.05");
    EXPECT_EQ(sfunityoffline::formatPrice(1990),
              "\xC2\xA5"
              "19.90");
    // The buttons leave out the fen of a whole price.
    EXPECT_EQ(sfunityoffline::formatButtonPrice(1800),
              "\xC2\xA5"
              "18");
    EXPECT_EQ(sfunityoffline::formatButtonPrice(50),
              "\xC2\xA5"
              "0.50");
}

}  // namespace
