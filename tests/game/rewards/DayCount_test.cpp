/*
 * Checks that eight-digit day texts become consecutive day numbers, counted from 0 at 19700101,
 * and that anything else yields an empty result.
 */
#include "rewards/DayCount.h"

#include <gtest/gtest.h>

namespace {

TEST(DayCount, NeighbouringDaysAreOneApartAcrossMonthsYearsAndLeapDays) {
    const std::pair<const char*, const char*> neighbours[] = {{"20261231", "20270101"},
                                                              {"20240228", "20240229"},
                                                              {"20240229", "20240301"},
                                                              {"20250228", "20250301"}};
    for (const auto& [before, after] : neighbours) {
        // Both results are dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(daycount::ofText(before) && daycount::ofText(after)) << before;
        EXPECT_EQ(*daycount::ofText(after) - *daycount::ofText(before), 1) << before << " " << after;
    }
    EXPECT_EQ(daycount::ofText("19700101"), 0);
}

// Eight digits are not enough: 20250229 is no leap day, 20261301 has month 13 and 20261200 has day
// 0.
TEST(DayCount, TextThatIsNoRealDayGivesNothing) {
    for (const char* text : {"", "12345", "2026123", "202612231", "20250229", "20261301", "20261200",
                             "2026-1-1", "-2026123", "abcdefgh"})
        EXPECT_FALSE(daycount::ofText(text)) << text;
}

}  // namespace
