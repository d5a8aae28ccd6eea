/*
 * Checks that a clock gives the machine's local date, and that a director gives an installed fixed
 * date until that clock is taken away again.
 */
#include "stage/Clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "stage/Director.h"
#include "stage/headless/HeadlessBackend.h"

TEST(Clock, ShowsTodaysLocalDateByDefault) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    stage::LocalDate today = stage::Clock().localDate();
    // Allow for midnight passing between the two reads.
    stage::LocalDate expected{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    if (today != expected) {
        now = std::time(nullptr);
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0, hence the added values.
        expected = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
    EXPECT_EQ(today, expected);
}

TEST(Clock, TheDirectorShowsAnInstalledDateUntilItIsRemoved) {
    stage::Director director(std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136}));
    const stage::LocalDate system = director.clock().localDate();
    director.setClock(std::make_unique<stage::FixedClock>(stage::LocalDate{2024, 2, 29}));
    EXPECT_EQ(director.clock().localDate(), (stage::LocalDate{2024, 2, 29}));
    // Null does not leave the director without a clock: it goes back to the system date.
    director.setClock(nullptr);
    EXPECT_EQ(director.clock().localDate(), system);
}
