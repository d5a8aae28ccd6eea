#include <gtest/gtest.h>

#include "PaymentFixture.h"

namespace payment_test {
namespace {

using sfunityoffline::ExitMode;
using sfunityoffline::PayMode;

class SettingsTest : public PaymentTest {};

TEST_F(SettingsTest, StartsWithAskingAndMusicOn) {
    EXPECT_EQ(sfunityoffline::payMode(), PayMode::Ask);
    EXPECT_EQ(sfunityoffline::exitMode(), ExitMode::Ask);
    sfunityoffline::reset();
    EXPECT_DOUBLE_EQ(sfunityoffline::payDelay(), 0.2);
    EXPECT_TRUE(SFGameNativeInterface::isMusicEnabled());
}

TEST_F(SettingsTest, ReadsTheEnvironment) {
    struct Case {
        const char* pay;
        const char* delay;
        const char* exit;
        const char* music;
        PayMode payMode;
        double delaySeconds;
        ExitMode exitMode;
        bool musicEnabled;
    };
    const std::vector<Case> cases{
        {"success", "0", "yes", "off", PayMode::Success, 0.0, ExitMode::Yes, false},
        {"fail", "1.5", "no", "on", PayMode::Fail, 1.5, ExitMode::No, true},
        {"cancel", "0.05", "ask", "off", PayMode::Cancel, 0.05, ExitMode::Ask, false},
        // Bad values keep the defaults; a delay out of range is clamped.
        {"SUCCESS", "soon", "maybe", "1", PayMode::Ask, 0.2, ExitMode::Ask, true},
        {"", "-3", "", "", PayMode::Ask, 0.0, ExitMode::Ask, true},
        {"ask", "1e9", "yes ", "on", PayMode::Ask, 60.0, ExitMode::Ask, true},
        {"ask", "nan", "no", "on", PayMode::Ask, 0.2, ExitMode::No, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pay) + " " + c.delay + " " + c.exit + " " + c.music);
        ::setenv("TILEPOP_PAY", c.pay, 1);
        ::setenv("TILEPOP_PAY_DELAY", c.delay, 1);
        ::setenv("TILEPOP_EXIT", c.exit, 1);
        ::setenv("TILEPOP_MUSIC", c.music, 1);
        sfunityoffline::reset();
        EXPECT_EQ(sfunityoffline::payMode(), c.payMode);
        EXPECT_DOUBLE_EQ(sfunityoffline::payDelay(), c.delaySeconds);
        EXPECT_EQ(sfunityoffline::exitMode(), c.exitMode);
        EXPECT_EQ(SFGameNativeInterface::isMusicEnabled(), c.musicEnabled);
    }
}

TEST_F(SettingsTest, NamesABadEnvironmentValueInTheLog) {
    ::setenv("TILEPOP_PAY", "free\x01stuff", 1);
    sfunityoffline::reset();
    EXPECT_TRUE(
        logged("TILEPOP_PAY=\"free?stuff\" is not success, fail, cancel, ask, duplicate or after-restart"));
}

TEST_F(SettingsTest, TheEnvironmentModeAnswersPurchases) {
    ::setenv("TILEPOP_PAY", "fail", 1);
    ::setenv("TILEPOP_PAY_DELAY", "0", 1);
    sfunityoffline::reset();
    SFGameNativeInterface::setSFIPayResulBack(&recorder_);
    SFGameNativeInterface::pay("8");
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), std::vector<std::string>{"failed"});
}

TEST_F(SettingsTest, TheMusicOverrideWinsUntilReset) {
    ::setenv("TILEPOP_MUSIC", "on", 1);
    sfunityoffline::reset();
    sfunityoffline::setMusicEnabled(false);
    EXPECT_FALSE(SFGameNativeInterface::isMusicEnabled());
    sfunityoffline::reset();
    EXPECT_TRUE(SFGameNativeInterface::isMusicEnabled());
}

TEST_F(SettingsTest, ClampsADelayOutOfRange) {
    sfunityoffline::setPayDelay(-1);
    EXPECT_DOUBLE_EQ(sfunityoffline::payDelay(), 0.0);
    sfunityoffline::setPayDelay(3600);
    EXPECT_DOUBLE_EQ(sfunityoffline::payDelay(), 60.0);
    EXPECT_TRUE(logged("outside 0 to 60 s"));
}

TEST_F(SettingsTest, ParsesTheDriversWords) {
    EXPECT_EQ(sfunityoffline::parsePayMode("success"), PayMode::Success);
    EXPECT_EQ(sfunityoffline::parsePayMode("fail"), PayMode::Fail);
    EXPECT_EQ(sfunityoffline::parsePayMode("cancel"), PayMode::Cancel);
    EXPECT_EQ(sfunityoffline::parsePayMode("ask"), PayMode::Ask);
    EXPECT_EQ(sfunityoffline::parsePayMode("failed"), std::nullopt);
    EXPECT_EQ(sfunityoffline::parseExitMode("yes"), ExitMode::Yes);
    EXPECT_EQ(sfunityoffline::parseExitMode("no"), ExitMode::No);
    EXPECT_EQ(sfunityoffline::parseExitMode("ask"), ExitMode::Ask);
    EXPECT_EQ(sfunityoffline::parseExitMode("y"), std::nullopt);
}

}  // namespace
}  // namespace payment_test
