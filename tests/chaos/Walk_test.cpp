// A walk of the write hooks over a session that buys every product, claims the sign-in and spins
// the wheel: every boundary of the game's writes and of the stand-in's. scripts/kills --walk walks
// a longer session, a classic game to the card flip included.
#include <gtest/gtest.h>

#include <iostream>

#include "Walk.h"

namespace {

void expectNoViolations(const chaos::WalkFigures& figures) {
    for (const auto& v : figures.violations) ADD_FAILURE() << v;
}

TEST(Walk, EveryChangeOfTheGameKilledLeaveWholeOperationsAndEveryChargeGranted) {
    const auto figures =
        chaos::walkKills(chaos::wholeSession(false), "TILEPOP_KILL_AT_WRITE", 1, 400, &std::cout);
    EXPECT_GT(figures.runs, 50);
    expectNoViolations(figures);
}

TEST(Walk, EveryChangeOfThePaymentStandInKilledLeavesWholeOperationsAndEveryChargeGranted) {
    const auto figures =
        chaos::walkKills(chaos::wholeSession(false), "SFUNITY_KILL_AT_WRITE", 1, 40, &std::cout);
    expectNoViolations(figures);
}

}  // namespace
