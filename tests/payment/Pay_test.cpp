#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "PaymentFixture.h"

namespace payment_test {
namespace {

using namespace std::chrono_literals;
using sfunityoffline::PayMode;

class PayTest : public PaymentTest {};

TEST_F(PayTest, AnswersEveryRequestOnceInOrderOnAnotherThreadAfterTheDelay) {
    sfunityoffline::setPayMode(PayMode::Success);
    sfunityoffline::setPayDelay(0.05);
    const Clock::time_point start = Clock::now();
    for (const char* code : {"0", "10", "5", "11"}) SFGameNativeInterface::pay(code);
    EXPECT_TRUE(recorder_.answers().empty());  // pay returns before its answer
    sfunityoffline::waitIdle();

    const std::vector<Answer> answers = recorder_.answers();
    ASSERT_EQ(answers.size(), 4u);
    const std::vector<std::string> messages{"0", "10", "5", "11"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].kind, "success");
        EXPECT_EQ(answers[i].message, messages[i]);
        EXPECT_NE(answers[i].thread, std::this_thread::get_id());
        EXPECT_GE(answers[i].at - start, 50ms);
        if (i > 0) {
            EXPECT_LE(answers[i - 1].at, answers[i].at);
        }
    }
    EXPECT_EQ(sfunityoffline::pendingAnswers(), 0);
}

TEST_F(PayTest, AnswersEachModeWithItsResult) {
    const std::vector<std::pair<PayMode, std::string>> cases{
        {PayMode::Success, "success"}, {PayMode::Fail, "failed"}, {PayMode::Cancel, "cancelled"}};
    std::vector<std::string> expected;
    for (const auto& [mode, kind] : cases) {
        sfunityoffline::setPayMode(mode);
        SFGameNativeInterface::pay("6");
        expected.push_back(kind);
    }
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), expected);
}

TEST_F(PayTest, KeepsTheModeARequestWasMadeUnder) {
    sfunityoffline::setPayDelay(0.05);
    sfunityoffline::setPayMode(PayMode::Fail);
    SFGameNativeInterface::pay("1");
    sfunityoffline::setPayMode(PayMode::Success);
    SFGameNativeInterface::pay("2");
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), (std::vector<std::string>{"failed", "success"}));
}

TEST_F(PayTest, FailsTextsThatNameNoProductWhateverTheMode) {
    sfunityoffline::setPayMode(PayMode::Success);
    const std::vector<const char*> texts{"12", "-1", "", "abc", "05", " 5", "5 ", "100", "1.0", nullptr};
    for (const char* text : texts) SFGameNativeInterface::pay(text);
    sfunityoffline::waitIdle();
    const std::vector<Answer> answers = recorder_.answers();
    ASSERT_EQ(answers.size(), texts.size());
    for (const Answer& answer : answers) EXPECT_EQ(answer.kind, "failed");
    EXPECT_TRUE(logged("\"abc\" is not a product code"));
    EXPECT_TRUE(logged("(null) is not a product code"));
}

TEST_F(PayTest, AsksThePromptAndAnswersWhatThePlayerChose) {
    sfunityoffline::setPayMode(PayMode::Ask);
    std::vector<sfunityoffline::PromptRequest> questions;
    std::vector<int> choices{sfunityoffline::kResultSuccess, sfunityoffline::kResultFailed,
                             sfunityoffline::kResultCancelled, 7};
    sfunityoffline::setPrompt([&](const sfunityoffline::PromptRequest& question) {
        questions.push_back(question);
        return choices[questions.size() - 1];
    });
    for (int i = 0; i < 4; ++i) SFGameNativeInterface::pay("6");
    sfunityoffline::waitIdle();

    // A choice that is no result code counts as cancelled.
    EXPECT_EQ(recorder_.kinds(), (std::vector<std::string>{"success", "failed", "cancelled", "cancelled"}));
    EXPECT_TRUE(logged("the prompt answered 7"));
    ASSERT_EQ(questions.size(), 4u);
    EXPECT_EQ(questions[0].kind, sfunityoffline::PromptRequest::Kind::Purchase);
    EXPECT_EQ(questions[0].productCode, 6);
    EXPECT_EQ(questions[0].priceFen, 600);
    EXPECT_EQ(questions[0].priceText,
              "\xC2\xA5"
              "6.00");
    EXPECT_EQ(questions[0].productNameKey, "product_6");
    EXPECT_NE(questions[0].message.find("100 gems"), std::string::npos);
    EXPECT_NE(questions[0].message.find(questions[0].priceText), std::string::npos);
}

TEST_F(PayTest, AskWithoutAPromptCancelsAndSaysSo) {
    sfunityoffline::setPayMode(PayMode::Ask);
    SFGameNativeInterface::pay("3");
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), std::vector<std::string>{"cancelled"});
    EXPECT_TRUE(logged("no prompt is installed"));
}

TEST_F(PayTest, AnswersTheReceiverSetWhenThePayWasMade) {
    sfunityoffline::setPayMode(PayMode::Success);
    sfunityoffline::setPayDelay(0.05);
    Recorder other;
    SFGameNativeInterface::pay("4");
    SFGameNativeInterface::setSFIPayResulBack(&other);
    SFGameNativeInterface::pay("5");
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), std::vector<std::string>{"success"});
    EXPECT_EQ(other.kinds(), std::vector<std::string>{"success"});
}

TEST_F(PayTest, LogsARequestThatHasNoReceiver) {
    SFGameNativeInterface::setSFIPayResulBack(nullptr);
    SFGameNativeInterface::pay("5");
    sfunityoffline::waitIdle();
    EXPECT_TRUE(recorder_.answers().empty());
    EXPECT_TRUE(logged("pay 5: no result receiver is set"));
}

TEST_F(PayTest, TracesOffKeepTheWarningsAndDropTheTrail) {
    sfunityoffline::setTraces(false);
    sfunityoffline::setPayMode(PayMode::Success);
    SFGameNativeInterface::pay("5");
    SFGameNativeInterface::pay("abc");
    sfunityoffline::waitIdle();
    sfunityoffline::setTraces(true);
    EXPECT_EQ(recorder_.kinds(), (std::vector<std::string>{"success", "failed"}));
    EXPECT_TRUE(logged("\"abc\" is not a product code"));
    EXPECT_FALSE(logged("answering success")) << "the request's trail is a trace";
    EXPECT_FALSE(logged("pay 5: success"));

    SFGameNativeInterface::pay("5");
    sfunityoffline::waitIdle();
    EXPECT_TRUE(logged("pay 5: success"));
}

TEST_F(PayTest, AReceiverMayPayAgainFromInsideItsCallback) {
    // The game's bridge may start the next purchase while handling a result.
    std::atomic<int> calls = 0;
    OnSuccess chaining([&calls] {
        if (++calls < 3) SFGameNativeInterface::pay("7");
    });
    sfunityoffline::setPayMode(PayMode::Success);
    SFGameNativeInterface::setSFIPayResulBack(&chaining);
    SFGameNativeInterface::pay("7");
    sfunityoffline::waitIdle();  // covers the requests made by the answers, too
    EXPECT_EQ(calls, 3);
}

TEST_F(PayTest, AnswersManyConcurrentRequestsEachExactlyOnce) {
    sfunityoffline::setPayMode(PayMode::Success);
    constexpr int kThreads = 8;
    constexpr int kPerThread = 50;
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kPerThread; ++i) {
                    // Each thread pays its own product, so its answers can be told apart.
                    SFGameNativeInterface::pay(std::to_string(t).c_str());
                    if (i % 10 == 0) SFGameNativeInterface::isMusicEnabled();
                }
            });
        }
    }
    sfunityoffline::waitIdle();
    const std::vector<Answer> answers = recorder_.answers();
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::vector<int> perProduct(kThreads, 0);
    std::set<std::thread::id> answeringThreads;
    for (const Answer& answer : answers) {
        EXPECT_EQ(answer.kind, "success");
        ++perProduct[static_cast<std::size_t>(std::stoi(answer.message))];
        answeringThreads.insert(answer.thread);
    }
    for (int count : perProduct) EXPECT_EQ(count, kPerThread);
    EXPECT_EQ(answeringThreads.size(), 1u);  // the one worker
}

}  // namespace
}  // namespace payment_test

namespace payment_test {
namespace {

TEST_F(PayTest, AHeldAnswerWaitsForItsReleaseHoweverLongAgoItFellDue) {
    sfunityoffline::holdAnswers(true);
    sfunityoffline::setPayMode(PayMode::Success);
    sfunityoffline::setPayDelay(0);
    for (const char* code : {"5", "6", "7"}) SFGameNativeInterface::pay(code);
    std::this_thread::sleep_for(150ms);
    EXPECT_TRUE(recorder_.answers().empty());
    EXPECT_EQ(sfunityoffline::pendingAnswers(), 3);

    sfunityoffline::releaseAnswers(2);
    ASSERT_EQ(recorder_.answers().size(), 2u) << "release returns once its answers are delivered";
    EXPECT_EQ(recorder_.answers()[1].message, "6");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(recorder_.answers().size(), 2u);

    // Releasing more than is queued lets the rest go and leaves nothing over for later requests.
    sfunityoffline::releaseAnswers(5);
    EXPECT_EQ(recorder_.answers().size(), 3u);
    SFGameNativeInterface::pay("8");
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder_.answers().size(), 3u);

    // A fresh start ends the hold: answers go by their delay again.
    sfunityoffline::reset();
    sfunityoffline::setPayMode(PayMode::Success);
    sfunityoffline::setPayDelay(0);
    SFGameNativeInterface::setSFIPayResulBack(&recorder_);
    SFGameNativeInterface::pay("9");
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.answers().back().message, "9");
}

}  // namespace
}  // namespace payment_test
