#pragma once
// The base of the game's fixtures: every test starts, and leaves, the game's process-wide state as a
// fresh process has it. Fixtures call SetUp once their engine exists and TearDown before it goes.

#include <gtest/gtest.h>

#include "app/ProcessState.h"

class FreshProcessTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};
