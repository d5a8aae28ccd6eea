#include "stage/Log.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override { Log::clear(); }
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

}  // namespace
}  // namespace stage
