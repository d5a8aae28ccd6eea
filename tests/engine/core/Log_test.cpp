/*
 * Checks the log as a store with two ways of reading: takeLines() returns what was added since the
 * last take, while lines() returns all that was logged since clear(). The switches for echo and
 * debug are static and outlast a test, so the fixture and the tests set them back.
 */
#include "stage/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace stage {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        Log::setDebug(false);
        Log::clear();
    }
};

TEST_F(LogTest, LinesAreKeptAndTakenOnce) {
    log("Pop ~Pop ");
    log("%d", 305);
    EXPECT_EQ(Log::takeLines(), (std::vector<std::string>{"Pop ~Pop ", "305"}));
    log("onTouchBegan");
    EXPECT_EQ(Log::takeLines(), (std::vector<std::string>{"onTouchBegan"}));
    EXPECT_TRUE(Log::takeLines().empty());
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"Pop ~Pop ", "305", "onTouchBegan"}));
    Log::clear();
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(LogTest, LongLinesAreKeptWhole) {
    const std::string big(5000, 'x');
    // The closing "!" comes after 5000 characters, so a formatting buffer of fixed size that cut
    // the line would lose it.
    log("%s!", big.c_str());
    EXPECT_EQ(Log::lines().at(0), big + "!");
}

TEST_F(LogTest, EchoGoesToStandardError) {
    Log::setEcho(true);
    ::testing::internal::CaptureStderr();
    log("removeOneClickScore");
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::setEcho(false);
    EXPECT_EQ(err, "removeOneClickScore\n");
}

TEST_F(LogTest, DebugTracesAreDroppedUntilTurnedOn) {
    EXPECT_FALSE(Log::isDebug()) << "a release session is quiet unless asked";
    Log::setEcho(true);
    ::testing::internal::CaptureStderr();
    // Dropped at the call, so it is neither echoed nor kept, while the log() after it reaches both
    // places.
    debug("onTouchBegan");
    log("audio: cannot find %s", "none.mp3");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "audio: cannot find none.mp3\n");
    Log::setEcho(false);
    EXPECT_EQ(Log::takeLines(), (std::vector<std::string>{"audio: cannot find none.mp3"}));

    Log::setDebug(true);
    debug("%d", 305);
    // The switch counts at the moment of the debug() call: "305" stays in the log after it is
    // turned off, and the next trace is lost.
    Log::setDebug(false);
    debug("Pop ~Pop ");
    EXPECT_EQ(Log::takeLines(), (std::vector<std::string>{"305"}));
}

}  // namespace
}  // namespace stage
