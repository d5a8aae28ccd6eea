/*
 * Checks the prize table and the two lookups on it: from a drawn number to a prize index, and from
 * a box number to a table entry. Fixed draws pin the band edges, the weight sum ties the table to
 * the drawing range, and a seeded sample compares actual shares with the weights.
 */
#include "rewards/WheelPrizes.h"

#include <array>
#include <cmath>

#include "support/GameFixture.h"

namespace {

TEST(WheelPrizes, EachDrawFallsInTheBandOfItsPrize) {
    // Draws on both sides of the edges at 1000, 9000, 9300 and 9600: 9299 still gives prize 9,
    // while 9300 gives prize 10.
    const std::pair<int, int> cases[] = {{0, 0},    {999, 0},   {1000, 1},  {4321, 4},  {8999, 8}, {9000, 9},
                                         {9299, 9}, {9300, 10}, {9599, 10}, {9600, 11}, {9999, 11}};
    for (const auto& [draw, prize] : cases) EXPECT_EQ(wheelPrizeForDraw(draw), prize) << "draw " << draw;
}

TEST(WheelPrizes, TheWeightsCoverEveryDrawExactly) {
    int total = 0;
    for (const auto& p : kWheelPrizes) total += p.weight;
    EXPECT_EQ(total, kWheelWeightTotal);
}

TEST(WheelPrizes, BoxesWithoutACellShowNoPrize) {
    // The ring skips boxes 6, 7, 14 and 15, and a negative box is refused in the same way.
    for (int box : {6, 7, 14, 15, -1}) EXPECT_EQ(wheelPrizeInBox(box), nullptr) << box;
    EXPECT_EQ(wheelPrizeInBox(12), &kWheelPrizes[10]);
}

class WheelDrawTest : public GameTest {};

TEST_F(WheelDrawTest, SeededSpinsFollowTheWeights) {
    director_->random().seed(2026);
    constexpr int kSpins = 40000;
    std::array<int, 12> counts{};
    // Both bounds are inclusive, hence the total minus one.
    for (int i = 0; i < kSpins; ++i) ++counts[wheelPrizeForDraw(stage::random(0, kWheelWeightTotal - 1))];
    for (size_t i = 0; i < counts.size(); ++i) {
        // A share of 0.1 over 40000 spins has a deviation of 0.0015, so the check below allows
        // 0.0075 either way.
        const double expected = static_cast<double>(kWheelPrizes[i].weight) / kWheelWeightTotal;
        const double seen = static_cast<double>(counts[i]) / kSpins;
        // Five standard deviations of a binomial share.
        EXPECT_NEAR(seen, expected, 5 * std::sqrt(expected * (1 - expected) / kSpins)) << "prize " << i;
    }
}

}  // namespace
