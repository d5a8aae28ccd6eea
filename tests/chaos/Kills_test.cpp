// SIGKILL at random moments while the game buys, plays and saves: every relaunch finds whole files
// holding at least what was written before the kill.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "Kills.h"
#include "support/ScratchDir.h"

TEST(KillDuringPlay, EveryRelaunchFindsWholeFilesNoOlderThanTheLastFinishedWrite) {
    const stage::testing::ScratchDir scratch;
    chaos::KillFigures f = chaos::killDuringPlay(60, 20261224, scratch / "data");
    for (const auto& v : f.violations) ADD_FAILURE() << v;
    EXPECT_EQ(f.kills, 60);
    EXPECT_GT(f.purchases, 0) << "some purchases finish before their kill";
}
