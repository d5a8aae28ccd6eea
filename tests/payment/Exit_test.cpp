#include <gtest/gtest.h>

#include "PaymentFixture.h"

namespace payment_test {
namespace {

using sfunityoffline::ExitMode;

class ExitTest : public PaymentTest {};

TEST_F(ExitTest, AnswersTheConfirmationAsSetOnTheWorkerThread) {
    const std::vector<std::pair<ExitMode, std::string>> cases{{ExitMode::Yes, "exit yes"},
                                                              {ExitMode::No, "exit no"}};
    std::vector<std::string> expected;
    for (const auto& [mode, kind] : cases) {
        sfunityoffline::setExitMode(mode);
        SFGameNativeInterface::onExit();
        expected.push_back(kind);
    }
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), expected);
    for (const Answer& answer : recorder_.answers()) EXPECT_NE(answer.thread, std::this_thread::get_id());
}

TEST_F(ExitTest, AsksThePlayerAYesOrNoQuestion) {
    sfunityoffline::setExitMode(ExitMode::Ask);
    std::vector<int> choices{sfunityoffline::kExitYes, sfunityoffline::kExitNo, 2};
    std::size_t asked = 0;
    sfunityoffline::setPrompt([&](const sfunityoffline::PromptRequest& question) {
        EXPECT_EQ(question.kind, sfunityoffline::PromptRequest::Kind::Exit);
        EXPECT_FALSE(question.message.empty());
        return choices[asked++];
    });
    for (int i = 0; i < 3; ++i) SFGameNativeInterface::onExit();
    sfunityoffline::waitIdle();
    // Anything but yes keeps the game running.
    EXPECT_EQ(recorder_.kinds(), (std::vector<std::string>{"exit yes", "exit no", "exit no"}));
}

TEST_F(ExitTest, AskWithoutAPromptAnswersNo) {
    sfunityoffline::setExitMode(ExitMode::Ask);
    SFGameNativeInterface::onExit();
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), std::vector<std::string>{"exit no"});
    EXPECT_TRUE(logged("no prompt is installed"));
}

TEST_F(ExitTest, TakesItsTurnAmongThePurchases) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    sfunityoffline::setExitMode(ExitMode::Yes);
    sfunityoffline::setPayDelay(0.02);
    SFGameNativeInterface::pay("1");
    SFGameNativeInterface::onExit();
    SFGameNativeInterface::pay("2");
    sfunityoffline::waitIdle();
    EXPECT_EQ(recorder_.kinds(), (std::vector<std::string>{"success", "exit yes", "success"}));
}

}  // namespace
}  // namespace payment_test
