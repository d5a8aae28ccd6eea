// SIGKILL at random moments while the game buys, plays and saves: every relaunch finds whole files
// holding at least what was written before the kill.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "Kills.h"

TEST(KillDuringPlay, EveryRelaunchFindsWholeFilesNoOlderThanTheLastFinishedWrite) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tilepop-kills-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    chaos::KillFigures f = chaos::killDuringPlay(60, 20261224, dir.string());
    std::filesystem::remove_all(dir);
    for (const auto& v : f.violations) ADD_FAILURE() << v;
    EXPECT_EQ(f.kills, 60);
    EXPECT_GT(f.purchases, 0) << "some purchases finish before their kill";
}
