#include <gtest/gtest.h>

#include <future>

#include "PaymentFixture.h"

namespace payment_test {
namespace {

using namespace std::chrono_literals;
using sfunityoffline::PayMode;

class ShutdownTest : public PaymentTest {};

TEST_F(ShutdownTest, DropsAnswersNotYetDeliveredAndStartsAgainLater) {
    sfunityoffline::setPayMode(PayMode::Success);
    sfunityoffline::setPayDelay(30);
    SFGameNativeInterface::pay("3");
    SFGameNativeInterface::onExit();
    EXPECT_EQ(sfunityoffline::pendingAnswers(), 2);
    sfunityoffline::shutdown();  // does not wait out the delay
    EXPECT_EQ(sfunityoffline::pendingAnswers(), 0);
    EXPECT_TRUE(logged("pay 3: dropped unanswered at shutdown"));
    EXPECT_TRUE(logged("exit: dropped unanswered at shutdown"));

    sfunityoffline::setPayDelay(0);
    SFGameNativeInterface::pay("4");
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), std::vector<std::string>{"success"});
}

TEST_F(ShutdownTest, LetsTheAnswerBeingDeliveredFinish) {
    sfunityoffline::setPayMode(PayMode::Ask);
    std::promise<void> asked;
    std::promise<int> choice;
    std::shared_future<int> chosen = choice.get_future().share();
    sfunityoffline::setPrompt([&](const sfunityoffline::PromptRequest&) {
        asked.set_value();
        return chosen.get();
    });
    SFGameNativeInterface::pay("9");
    SFGameNativeInterface::pay("10");
    asked.get_future().wait();  // the player is looking at the first question

    std::thread stopper([] { sfunityoffline::shutdown(); });
    // The second request is dropped while the first waits for the player.
    for (int i = 0; i < 10000 && !logged("pay 10: dropped unanswered at shutdown"); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    choice.set_value(sfunityoffline::kResultSuccess);
    stopper.join();

    EXPECT_EQ(recorder_.kinds(), std::vector<std::string>{"success"});
    EXPECT_TRUE(logged("pay 10: dropped unanswered at shutdown"));
}

TEST_F(ShutdownTest, WaitingWhileIdleReturnsAtOnce) {
    sfunityoffline::waitIdle();
    sfunityoffline::shutdown();
    sfunityoffline::waitIdle();
    EXPECT_EQ(sfunityoffline::pendingAnswers(), 0);
}

TEST_F(ShutdownTest, WaitingOrStoppingFromInsideAnAnswerDoesNotHang) {
    std::atomic<bool> answered = false;
    OnSuccess impatient([&answered] {
        sfunityoffline::waitIdle();
        sfunityoffline::shutdown();
        answered = true;
    });
    sfunityoffline::setPayMode(PayMode::Success);
    SFGameNativeInterface::setSFIPayResulBack(&impatient);
    SFGameNativeInterface::pay("0");
    sfunityoffline::waitIdle();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(logged("waitIdle was called from inside an answer"));
    EXPECT_TRUE(logged("shutdown was called from inside an answer; refused"));
}

TEST_F(ShutdownTest, ResetForgetsTheReceivers) {
    sfunityoffline::setPayMode(PayMode::Success);
    sfunityoffline::reset();
    sfunityoffline::setPayDelay(0);
    SFGameNativeInterface::pay("1");
    sfunityoffline::waitIdle();
    EXPECT_TRUE(recorder_.answers().empty());
    EXPECT_TRUE(logged("no result receiver is set"));
}

}  // namespace
}  // namespace payment_test
