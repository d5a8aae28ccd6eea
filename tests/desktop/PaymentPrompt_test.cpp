// The desktop's payment question: when no message box can be shown (no display), the purchase is
// answered failed, nothing is charged, and the log says why.

#include "PaymentPrompt.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "payment/PaymentFixture.h"
#include "stage/Log.h"

namespace {

class PaymentPromptTest : public payment_test::PaymentTest {
  protected:
    void SetUp() override {
        PaymentTest::SetUp();
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        stage::Log::clear();
    }
};

TEST_F(PaymentPromptTest, APurchaseWhoseBoxCannotBeShownIsFailedAndTheLogSaysWhy) {
    desktop::PaymentPrompt prompt;
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Ask);
    SFGameNativeInterface::pay("6:1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (recorder_.answers().empty() && std::chrono::steady_clock::now() < deadline) {
        prompt.serve(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(recorder_.kinds(), std::vector<std::string>{"failed"});
    EXPECT_TRUE(SFGameNativeInterface::getUnfinishedPurchases().empty()) << "nothing charged";
    bool said = false;
    for (const auto& line : stage::Log::lines())
        said = said || line.find("the payment box cannot be shown") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
