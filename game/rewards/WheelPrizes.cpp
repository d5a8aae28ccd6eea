/*
 * Turns a draw into a prize index by running weight totals, finds a prize by its cell, and pays a
 * prize into the player's profile according to its kind.
 */
#include "rewards/WheelPrizes.h"

#include "profile/UserData.h"

int wheelPrizeForDraw(int draw) {
    int threshold = 0;
    for (int i = 0; i < static_cast<int>(kWheelPrizes.size()); ++i) {
        // For draw 9400 the total is 9000 after index 8 and 9300 after index 9; index 10 brings
        // 9600, the first above the draw, so it wins.
        threshold += kWheelPrizes[i].weight;
        if (threshold > draw) return i;
    }
    return static_cast<int>(kWheelPrizes.size()) - 1;
}

const WheelPrize* wheelPrizeInBox(int boxId) {
    for (const auto& prize : kWheelPrizes)
        if (prize.boxId == boxId) return &prize;
    return nullptr;
}

void grantWheelPrize(int prizeIndex) {
    if (prizeIndex < 0 || prizeIndex >= static_cast<int>(kWheelPrizes.size())) return;
    const WheelPrize& prize = kWheelPrizes[prizeIndex];
    auto* profile = UserData::getInstance();
    switch (prize.kind) {
        case WheelPrize::Gems:
            profile->addUserStone(prize.count);
            break;
        case WheelPrize::Bombs:
            profile->addBoomPropNum(prize.count);
            break;
        case WheelPrize::AllColour:
            profile->addChangeAllColorPropNum(prize.count);
            break;
        case WheelPrize::OneColour:
            profile->addChangeOneColorPropNum(prize.count);
            break;
    }
}
