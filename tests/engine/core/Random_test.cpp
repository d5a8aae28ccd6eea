/*
 * Checks the generator's range, repeatability and seeding, and that the free function random()
 * draws from the director's generator while one exists.
 */
#include "stage/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/EngineFixture.h"

namespace stage {
namespace {

TEST(RandomTest, DrawsUniformlyInAClosedRange) {
    Random r;
    r.seed(7);
    std::map<int, int> counts;
    for (int i = 0; i < 80000; ++i) ++counts[r.nextInt(0, 7)];
    ASSERT_EQ(counts.size(), 8u);
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 7);
    // 80000 draws over 8 values average 10000 each, with a standard deviation of about 94, so 500
    // is a wide margin. The fixed seed makes the counts repeat from run to run.
    for (auto [v, n] : counts) EXPECT_NEAR(n, 10000, 500) << v;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a, b;
    a.seed(42);
    b.seed(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.nextInt(1, 5), b.nextInt(1, 5));
}

TEST(RandomTest, TwoGeneratorsSeededFromEntropyDealDifferentBoards) {
    Random a, b;
    const uint64_t sa = a.seedFromEntropy(), sb = b.seedFromEntropy();
    EXPECT_NE(sa, sb);
    // A board's hundred colours: the same deal twice would be a one in 5^100 chance.
    std::vector<int> boardA, boardB;
    for (int i = 0; i < 100; ++i) {
        boardA.push_back(a.nextInt(1, 5));
        boardB.push_back(b.nextInt(1, 5));
    }
    EXPECT_NE(boardA, boardB);
}

TEST(RandomTest, EdgeRangesStayInside) {
    Random r;
    EXPECT_EQ(r.nextInt(3, 3), 3);
    // When the low end exceeds the high end, the first argument comes back.
    EXPECT_EQ(r.nextInt(5, 1), 5);
    for (int i = 0; i < 100; ++i) {
        // This range holds 2^32 values, more than a 32-bit integer can count.
        r.nextInt(INT32_MIN, INT32_MAX);  // the full range must not overflow (UBSan)
        const int w = r.nextInt(-1, 0);
        EXPECT_TRUE(w == -1 || w == 0);
    }
}

TEST(RandomTest, TheEngineFunctionUsesTheDirectorsGenerator) {
    Log::setEcho(false);
    auto d = std::make_unique<Director>(std::make_unique<headless::HeadlessBackend>(testing::kPhoneFrame));
    d->random().seed(99);
    Random ref;
    ref.seed(99);
    // Both generators started from seed 99, so a single extra draw on either side would put them
    // out of step.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(stage::random(0, 1), ref.nextInt(0, 1));
    d.reset();
    EXPECT_EQ(stage::random(4, 9), 4) << "without a director the low end is returned";
}

}  // namespace
}  // namespace stage
