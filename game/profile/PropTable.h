#pragma once
// The props of the board's prop bar, one row each. A new prop is a row here, its button and hint
// images (tools/assetgen) and its behaviour (board/PropActions.cpp).

#include "profile/ProfileKeys.h"

// The ids of the props: the value of GameData::skillID while one is armed.
namespace prop {
inline constexpr int None = 0;
inline constexpr int Bomb = 1;
inline constexpr int OneColour = 2;
inline constexpr int AllColour = 3;
}  // namespace prop

struct PropRow {
    int id;
    // Gems one use costs when the player holds none.
    int price;
    // The profile key of how many the player holds, and how many a new player is given.
    const char* counterKey;
    int firstRunCount;
    // The bar's button, and the hint the board shows while the prop is armed.
    const char* button;
    const char* hint;
    int buttonTag;
    // The button's place on the bar: x = P.x + widths · w + offset for a button w wide; its two
    // plates stand plateOffset (and 10 less) from P.x - w.
    int widths;
    float offset;
    float plateOffset;
};

inline constexpr PropRow kPropTable[] = {
    {prop::Bomb, 5, ProfileKey::BoomPropNum, 3, "pop/images/daoju/beng33button.png",
     "pop/images/daoju/beng33.png", 5001, -1, -100, -60},
    {prop::OneColour, 10, ProfileKey::ChangeOneColorPropNum, 3, "pop/images/daoju/changColorButton.png",
     "pop/images/daoju/changeColorClick.png", 5002, 0, 0, 110},
    {prop::AllColour, 15, ProfileKey::ChangeAllColorPropNum, 3, "pop/images/daoju/updataAllColor.png",
     "pop/images/daoju/changeColorText.png", 5003, 1, 87, 280},
};

inline constexpr int kPropCount = static_cast<int>(sizeof kPropTable / sizeof kPropTable[0]);

// Returns the place of a prop in the table, from 0; -1 for an id that names none.
constexpr int propIndex(int id) {
    for (int i = 0; i < kPropCount; ++i)
        if (kPropTable[i].id == id) return i;
    return -1;
}

// Returns the row of a prop; null for an id that names none.
constexpr const PropRow* findProp(int id) {
    const int i = propIndex(id);
    return i < 0 ? nullptr : &kPropTable[i];
}
