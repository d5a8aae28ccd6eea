// The library's durable ledger: a charged purchase stays unfinished, across fresh starts, until the game
// finishes it; one-time products are sold once; an order reference is charged once.

#include <fstream>

#include "PaymentFixture.h"
#include "sfunityoffline/products.h"

namespace {

using payment_test::PaymentTest;

class LedgerTest : public PaymentTest {
  protected:
    // Starts over as the next process on the same folder would.
    void nextProcess() {
        sfunityoffline::reset();
        sfunityoffline::setDataDirectory(scratchDirectory().string());
        sfunityoffline::setPayDelay(0);
        SFGameNativeInterface::setSFIPayResulBack(&recorder_);
    }
    void payAndWait(const char* text) {
        SFGameNativeInterface::pay(text);
        sfunityoffline::waitIdle();
    }
    static std::vector<std::string> unfinished() {
        std::vector<std::string> out;
        for (const auto& p : SFGameNativeInterface::getUnfinishedPurchases())
            out.push_back(p.orderReference + ":" + std::to_string(p.productCode));
        return out;
    }
    static std::vector<std::string> history() {
        std::vector<std::string> out;
        for (const auto& r : sfunityoffline::orderRecords())
            if (r.finished) out.push_back(r.reference);
        return out;
    }
};

TEST_F(LedgerTest, AChargeStaysUnfinishedAcrossFreshStartsUntilItIsFinished) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    payAndWait("6:17");
    payAndWait("5:18");
    nextProcess();
    EXPECT_EQ(unfinished(), (std::vector<std::string>{"17:6", "18:5"}));
    SFGameNativeInterface::finishPurchase("17");
    nextProcess();
    EXPECT_EQ(unfinished(), (std::vector<std::string>{"18:5"}));
    EXPECT_EQ(history(), (std::vector<std::string>{"17"}));
    SFGameNativeInterface::finishPurchase("17");
    EXPECT_TRUE(logged("finish: order \"17\" is not unfinished; nothing to do"));
}

TEST_F(LedgerTest, OnlySuccessesAndThoseWithAReferenceAreCharged) {
    for (auto mode : {sfunityoffline::PayMode::Fail, sfunityoffline::PayMode::Cancel}) {
        sfunityoffline::setPayMode(mode);
        payAndWait("6:1");
    }
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    payAndWait("6");
    EXPECT_TRUE(unfinished().empty());
    EXPECT_EQ(recorder_.kinds(), (std::vector<std::string>{"failed", "cancelled", "success"}));
}

TEST_F(LedgerTest, AOneTimeProductOwnedIsRefusedInEveryLaterProcess) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    for (const char* text : {"0:1", "1:2", "10:7"}) payAndWait(text);
    SFGameNativeInterface::finishPurchase("1");
    nextProcess();
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    for (const char* text : {"0:3", "1:4", "10:8", "6:5"}) payAndWait(text);
    EXPECT_EQ(recorder_.kinds(), (std::vector<std::string>{"success", "success", "success", "failed",
                                                           "failed", "failed", "success"}));
    EXPECT_TRUE(logged("pay 0:3: product_0 is sold once and this player owns it already"));
    EXPECT_EQ(unfinished(), (std::vector<std::string>{"2:1", "7:10", "5:6"}));
}

TEST_F(LedgerTest, AnOrderReferenceIsChargedOnce) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    payAndWait("6:9");
    SFGameNativeInterface::finishPurchase("9");
    payAndWait("5:9");
    EXPECT_EQ(recorder_.kinds(), (std::vector<std::string>{"success", "failed"}));
    EXPECT_TRUE(logged("order reference 9 was charged before; not charged again"));
}

TEST_F(LedgerTest, AfterRestartChargesAndAnswersNothing) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::AfterRestart);
    payAndWait("8:3");
    EXPECT_TRUE(recorder_.kinds().empty());
    nextProcess();
    EXPECT_EQ(unfinished(), (std::vector<std::string>{"3:8"}));
}

TEST_F(LedgerTest, TheHistoryKeepsTheLatestSettledOrders) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    for (int i = 1; i <= 70; ++i) {
        const std::string ref = std::to_string(i);
        payAndWait(("5:" + ref).c_str());
        SFGameNativeInterface::finishPurchase(ref.c_str());
    }
    nextProcess();
    const auto kept = history();
    ASSERT_EQ(kept.size(), 64u);
    EXPECT_EQ(kept.front(), "7");
    EXPECT_EQ(kept.back(), "70");
}

TEST_F(LedgerTest, ADamagedLedgerIsKeptAsideAndAnEmptyOneStarts) {
    const auto file = scratchDirectory() / "sfunityoffline.ledger";
    for (const char* text :
         {"not a ledger\n", "sfunityoffline ledger 1\nopen 17\n", "sfunityoffline ledger 1\nopen 1 6 extra\n",
          "sfunityoffline ledger 1\nopen x:y 6\n"}) {
        std::ofstream(file) << text;
        nextProcess();
        clearLog();
        EXPECT_TRUE(unfinished().empty()) << text;
        EXPECT_TRUE(logged("is damaged; kept it as " + file.string() + ".corrupt-")) << text;
        EXPECT_FALSE(std::filesystem::exists(file)) << text;
    }
}

TEST_F(LedgerTest, ALinkInPlaceOfTheLedgerIsNeitherReadNorWrittenThrough) {
    const auto target = scratchDirectory() / "elsewhere";
    std::ofstream(target) << "sfunityoffline ledger 1\nopen 5 6\n";
    std::filesystem::create_symlink(target, scratchDirectory() / "sfunityoffline.ledger");
    nextProcess();
    EXPECT_TRUE(unfinished().empty());
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    payAndWait("6:1");
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "sfunityoffline ledger 1\nopen 5 6\n");
    nextProcess();
    EXPECT_EQ(unfinished(), (std::vector<std::string>{"1:6"}));
}

}  // namespace
