#pragma once
// The lucky wheel's twelve prizes in ring order, their weights and their grants.

#include <array>

struct WheelPrize {
    enum Kind { Gems, Bombs, AllColour, OneColour };
    int boxId;           // the cell that shows the prize
    const char* icon;    // icon image
    const char* amount;  // amount image drawn above the icon
    Kind kind;
    int count;
    int weight;  // out of kWheelWeightTotal
};

inline constexpr int kWheelWeightTotal = 10000;

// Ring index = prize index. Box ids 6, 7, 14 and 15 have no cell.
inline constexpr std::array<WheelPrize, 12> kWheelPrizes = {{
    {0, "Icon_z1.png", "1z.png", WheelPrize::Gems, 1, 1000},
    {1, "Icon_zhadan.png", "1zd.png", WheelPrize::Bombs, 1, 1000},
    {2, "Icon_z1.png", "5z.png", WheelPrize::Gems, 5, 1000},
    {3, "Icon_caihong.png", "1ch.png", WheelPrize::AllColour, 1, 1000},
    {4, "Icon_z2.png", "10z.png", WheelPrize::Gems, 10, 1000},
    {5, "Icon_tiaosepan.png", "1tsp.png", WheelPrize::OneColour, 1, 1000},
    {8, "Icon_z2.png", "20z.png", WheelPrize::Gems, 20, 1000},
    {9, "Icon_zhadan.png", "5zd.png", WheelPrize::Bombs, 5, 1000},
    {10, "Icon_z3.png", "50z.png", WheelPrize::Gems, 50, 1000},
    {11, "Icon_caihong.png", "5ch.png", WheelPrize::AllColour, 5, 300},
    {12, "Icon_z4.png", "100z.png", WheelPrize::Gems, 100, 300},
    {13, "Icon_tiaosepan.png", "5tsp.png", WheelPrize::OneColour, 5, 400},
}};

// Returns the prize index for a draw in [0, kWheelWeightTotal): the first whose running weight
// total exceeds the draw (the last prize for draws past the end).
int wheelPrizeForDraw(int draw);
// Returns the prize shown in a cell, or null for a box id without a cell.
const WheelPrize* wheelPrizeInBox(int boxId);
// Grants the prize with the given index through the profile; other indices grant nothing.
void grantWheelPrize(int prizeIndex);
