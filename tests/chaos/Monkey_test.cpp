// A few thousand random events through the driver with the game's invariants after every one.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "Monkey.h"
#include "support/ScratchDir.h"

TEST(Chaos, AMonkeyOnEveryScreenBreaksNoInvariant) {
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch / "data";
    std::filesystem::create_directories(dir);
    constexpr long kEvents = 2500;
    chaos::Figures f = chaos::playMonkey(kEvents, 20261224, dir.string());
    for (const auto& v : f.violations) ADD_FAILURE() << v;
    EXPECT_EQ(f.events, kEvents);
    EXPECT_GT(f.restarts + f.crashes, 0);
}
