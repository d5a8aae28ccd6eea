/*
 * Drives the payment bridge from both ends: tests open orders with PayMoney and let the payment
 * library answer, or call payCallback in its place. An answer is matched to an open order by its
 * id, the goods go into the profile at once, and the BuyResult follow-up waits for a frame on the
 * main thread. Tests therefore set the pay mode first, wait for the library, and run frames before
 * they expect a result. The restart tests start the library over on the same folder and let
 * restoreUnfinishedPurchases settle what was left open.
 */
#include "store/SDKManager.h"

#include <thread>

#include "board/HelloWorld.h"
#include "profile/ProfileKeys.h"
#include "stage/NotificationCenter.h"
#include "state/GameData.h"
#include "support/GameFixture.h"

namespace {

// Records every "BuyResult": its code and whether it ran on the test's (main) thread.
class BuyResultLog {
  public:
    // The node serves only as the observer's identity: the registration is made under it and the
    // destructor removes it by the same pointer. The callback captures this, so the log must not
    // be moved or outlive its registration.
    BuyResultLog() : owner_(stage::Node::create()) {
        stage::NotificationCenter::getInstance()->addObserver(
            owner_.get(), SDKManager::s_PayResultMes, [this](stage::Ref* object) {
                auto* code = dynamic_cast<stage::Integer*>(object);
                // A result whose object is not an Integer is logged as -1, which matches no
                // expected code, so a malformed post shows up in the comparison instead of being
                // lost.
                codes.push_back(code ? code->getValue() : -1);
                if (std::this_thread::get_id() != main_) ++offMainThread;
            });
    }
    ~BuyResultLog() { stage::NotificationCenter::getInstance()->removeAllObservers(owner_.get()); }
    std::vector<int> codes;
    int offMainThread = 0;

  private:
    stage::Ptr<stage::Node> owner_;
    // Taken when the log is constructed, so a log has to be created on the test's own thread for
    // offMainThread to mean anything.
    std::thread::id main_ = std::this_thread::get_id();
};

class SDKManagerTest : public GameTest {
  protected:
    // The payment library's ledger as (reference, finished) pairs.
    static std::vector<std::pair<std::string, bool>> ledger() {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& record : sfunityoffline::orderRecords())
            out.emplace_back(record.reference, record.finished);
        return out;
    }
    // Starts the payment library over on the same folder, as the next process would.
    void nextProcess() {
        // The folder and the log sink are set again after the reset. Only the library's side
        // restarts here; a test that also wants the game's side to forget its orders calls
        // SDKManager::resetInstance.
        sfunityoffline::reset();
        sfunityoffline::setDataDirectory(dataDir());
        sfunityoffline::setLogSink([](const std::string&) {});
    }
};

TEST_F(SDKManagerTest, PayResultPostsBuyResultWithTheCodeAsItsObject) {
    BuyResultLog log;
    for (int code : {0, 1, 2}) SDKManager::getInstance()->PayResult(code);
    EXPECT_EQ(log.codes, (std::vector<int>{0, 1, 2}));
}

TEST_F(SDKManagerTest, EachPurchaseIsAnsweredOnceOnTheMainThreadInRequestOrder) {
    BuyResultLog log;
    // Each row pairs a library mode with the code it must produce: 0 success, 1 failure, 2 cancel.
    // Repeated and mixed rows make a swapped or dropped result visible in the final list.
    const std::pair<sfunityoffline::PayMode, int> requests[] = {
        {sfunityoffline::PayMode::Success, 0}, {sfunityoffline::PayMode::Fail, 1},
        {sfunityoffline::PayMode::Cancel, 2},  {sfunityoffline::PayMode::Success, 0},
        {sfunityoffline::PayMode::Cancel, 2},
    };
    std::vector<int> expected;
    for (const auto& [mode, code] : requests) {
        sfunityoffline::setPayMode(mode);
        SDKManager::getInstance()->PayMoney(5);
        expected.push_back(code);
    }
    // Waiting for the library without running a frame separates the two halves: the answers are
    // in, yet nothing has been posted.
    sfunityoffline::waitIdle();
    EXPECT_TRUE(log.codes.empty()) << "results wait for the main thread";
    frames();
    EXPECT_EQ(log.codes, expected);
    EXPECT_EQ(log.offMainThread, 0);
}

TEST_F(SDKManagerTest, ProductCodesReachTheLibraryAsDecimalText) {
    std::vector<int> asked;
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Ask);
    sfunityoffline::setPrompt([&](const sfunityoffline::PromptRequest& r) {
        asked.push_back(r.productCode);
        return sfunityoffline::kResultSuccess;
    });
    BuyResultLog log;
    for (int code : {0, 10, 11}) SDKManager::getInstance()->PayMoney(code);
    // The prompt is never asked about 12, so it is missing from asked, while its failure still
    // arrives as the fourth result, code 1.
    SDKManager::getInstance()->PayMoney(12);  // no such product: the library fails it
    settlePayments();
    EXPECT_EQ(asked, (std::vector<int>{0, 10, 11}));
    EXPECT_EQ(log.codes, (std::vector<int>{0, 0, 0, 1}));
}

// Opens n orders of product 11 (no goods of the profile) whose answers the library keeps back (it
// drops them when the test ends); returns their ids.
std::vector<int> openQuietOrders(int n) {
    // The long delay leaves the orders open, so the caller can answer them through payCallback
    // without the library getting in first.
    sfunityoffline::setPayDelay(60);
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(SDKManager::getInstance()->PayMoney(11));
    return ids;
}

TEST_F(SDKManagerTest, CallbacksFromManyThreadsAtOnceArriveOnceEachOnTheMainThreadInOrder) {
    BuyResultLog log;
    // One thread reports a fixed pattern of successes and failures; the others only cancellations, so
    // the order of the first can be read back from the interleaved results.
    std::vector<int> pattern;
    // The formula gives 0, 1, 0 over and over: i = 1 gives 7 + 0, odd; i = 3 gives 21 + 1, even.
    // It never gives 2, which is kept for the cancelling threads.
    for (int i = 0; i < 200; ++i) pattern.push_back((i * 7 + i / 3) % 2);
    constexpr int kCancelThreads = 4, kCancelsEach = 150;
    // 200 patterned orders plus 4 * 150 cancelled ones make 800. They are opened before any thread
    // starts, so the threads only read ids.
    const auto ids = openQuietOrders(static_cast<int>(pattern.size()) + kCancelThreads * kCancelsEach);
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const std::string id = std::to_string(ids[i]);
            if (pattern[i] == 0)
                payCallback.onSuccess(id.c_str());
            else
                payCallback.onFailed(id.c_str());
        }
    });
    for (int t = 0; t < kCancelThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCancelsEach; ++i) {
                // Each thread has its own block of ids behind the patterned ones, so no order is
                // answered twice: thread 1 at i = 2 takes index 200 + 150 + 2 = 352.
                const std::string id = std::to_string(ids[pattern.size() + t * kCancelsEach + i]);
                payCallback.onCanceled(id.c_str());
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(log.codes.empty());
    frames();
    EXPECT_EQ(log.offMainThread, 0);
    std::vector<int> firstThread;
    long cancels = 0;
    // The order between threads is up to the scheduler, so only the first thread's codes are
    // compared in sequence; the cancels are merely counted.
    for (int code : log.codes) {
        if (code == 2)
            ++cancels;
        else
            firstThread.push_back(code);
    }
    EXPECT_EQ(firstThread, pattern);
    EXPECT_EQ(cancels, kCancelThreads * kCancelsEach);
    EXPECT_EQ(SDKManager::getInstance()->openOrderCount(), 0);
}

TEST_F(SDKManagerTest, AnOrderIsSettledOnceByItsOwnAnswerAndOtherAnswersChangeNothing) {
    const auto ids = openQuietOrders(2);
    std::vector<int> settled;
    auto observer = stage::Node::create();
    stage::NotificationCenter::getInstance()->addObserver(
        observer.get(), SDKManager::s_PayResultMes, [&](stage::Ref*) {
            // settlingOrder is read while the result is being posted, which is how a listener
            // learns which order the bare code belongs to. A null would be logged as -1.
            const Order* order = SDKManager::getInstance()->settlingOrder();
            settled.push_back(order ? order->id : -1);
        });
    const std::string second = std::to_string(ids[1]);
    // The answers come in the other order, the second twice, and one names no order at all.
    payCallback.onSuccess(second.c_str());
    // The first success has already closed the order, although no frame has run, so this repeat
    // finds nothing open and is only logged.
    payCallback.onSuccess(second.c_str());
    payCallback.onFailed("no-such-order");
    payCallback.onCanceled(std::to_string(ids[0]).c_str());
    frames();
    // Two entries for four answers, in the order of answering and not of opening.
    EXPECT_EQ(settled, (std::vector<int>{ids[1], ids[0]}));
    EXPECT_EQ(SDKManager::getInstance()->openOrderCount(), 0);
    EXPECT_EQ(logCount("SDKManager: success for order \"" + second + "\" ignored: no such order is open"), 1);
    EXPECT_EQ(logCount("SDKManager: failed for order \"no-such-order\" ignored: no such order is open"), 1);
    stage::NotificationCenter::getInstance()->removeAllObservers(observer.get());
}

TEST_F(SDKManagerTest, ASuccessGrantsItsProductsGoodsWithNobodyListening) {
    // The library reports the same success twice here; a second grant would show as 320 gems
    // instead of 160.
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Duplicate);
    const int before = UserData::getInstance()->getUserStone();
    SDKManager::getInstance()->PayMoney(8);  // 160 gems, answered twice
    settlePayments();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), before + 160);
    EXPECT_EQ(SDKManager::getInstance()->openOrderCount(), 0);
}

TEST_F(SDKManagerTest, AResultForADialogThatIsGoneIsHarmless) {
    auto dialog = stage::Node::create();
    int granted = 0;
    stage::NotificationCenter::getInstance()->addObserver(dialog.get(), SDKManager::s_PayResultMes,
                                                          [&](stage::Ref*) { ++granted; });
    SDKManager::getInstance()->PayMoney(6);
    // The observer goes before its node is released and before the answer is delivered, as when a
    // dialog closes while its order is open.
    stage::NotificationCenter::getInstance()->removeAllObservers(dialog.get());
    dialog.reset();
    settlePayments();
    EXPECT_EQ(granted, 0);
    payCallback.onSuccess("late");  // a stray answer naming no order
    frames();
    EXPECT_EQ(granted, 0);
}

TEST_F(SDKManagerTest, SoundEnableSetsTheSwitchToTheOppositeOfTheLibrarysMusicFlag) {
    for (bool music : {false, true}) {
        sfunityoffline::setMusicEnabled(music);
        // The return value is true for both settings; the outcome to check is the switch in
        // GameData.
        EXPECT_TRUE(SDKManager::getInstance()->getSoundEnable());
        EXPECT_EQ(GameData::isOffMusic, !music);
    }
}

TEST_F(SDKManagerTest, ExitConfirmedSavesTheBoardOnTheMainThreadAndEndsTheGame) {
    const std::string saved = director_->files().getWritablePath() + "popData.plist";
    GameData::mode = 1;
    run(HelloWorld::createScene());
    frames();
    // Any earlier save is deleted, so the file's existence later can only come from the exit being
    // tested.
    std::filesystem::remove(saved);
    sfunityoffline::setExitMode(sfunityoffline::ExitMode::No);
    SDKManager::getInstance()->EndGame();
    settlePayments();
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_FALSE(director_->isEnded());

    sfunityoffline::setExitMode(sfunityoffline::ExitMode::Yes);
    SDKManager::getInstance()->EndGame();
    sfunityoffline::waitIdle();
    EXPECT_FALSE(std::filesystem::exists(saved)) << "the save waits for the main thread";
    frames();
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(director_->isEnded());
}

TEST_F(SDKManagerTest, ReceiversWithoutARunningGameDropTheirCallbacks) {
    // With the director gone there is no main thread queue to post to; both receivers must notice
    // this themselves, log it and return.
    director_.reset();
    payCallback.onSuccess("");
    exitCallback.onGameExit(true);
    EXPECT_GE(logCount("SDKManager: payment result dropped, the game is not running"), 1);
    EXPECT_GE(logCount("SDKManager: exit confirmation dropped, the game is not running"), 1);
}

}  // namespace

namespace {

TEST_F(SDKManagerTest, AnAnswerWithTheFramesStoppedIsStoredAndAcknowledgedAtOnce) {
    BuyResultLog log;
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    const int before = UserData::getInstance()->getUserStone();
    director_->stopAnimation();  // the game is in the background
    const int id = SDKManager::getInstance()->PayMoney(6);
    sfunityoffline::waitIdle();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), before + 100);
    // A second UserDefault on the same path reads the file itself, so values still held only in
    // memory would not pass.
    stage::UserDefault reread(settings().path());
    EXPECT_EQ(reread.getIntegerForKey(ProfileKey::UserStone), before + 100) << "on disk, no frame run";
    // The record is finished as well as stored: an unfinished one would be offered again at the
    // next launch.
    EXPECT_EQ(ledger(), (std::vector<std::pair<std::string, bool>>{{std::to_string(id), true}}));
    EXPECT_TRUE(log.codes.empty()) << "only the dialog's follow-up waits for a frame";
    director_->startAnimation();
    frames();
    EXPECT_EQ(log.codes, std::vector<int>{0});
}

TEST_F(SDKManagerTest, AnswersFromTheWorkerWhileFramesRunAreEachGrantedOnce) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Duplicate);
    const int before = UserData::getInstance()->getUserStone();
    constexpr int kOrders = 40;
    for (int i = 0; i < kOrders; ++i) {
        SDKManager::getInstance()->PayMoney(5);
        frames();  // the main thread reads and writes the profile meanwhile
        // Answers from the worker change the same profile, so the test's own write is made under
        // the stage lock. The lock is released at the end of each pass, before the next frames
        // call.
        auto stage = director_->lockStage();
        UserData::getInstance()->addBoomPropNum(1);
    }
    settlePayments();
    // 40 orders of 30 gems make 1,200; the duplicated answers would double that if they counted.
    EXPECT_EQ(UserData::getInstance()->getUserStone(), before + kOrders * 30);
    EXPECT_EQ(SDKManager::getInstance()->openOrderCount(), 0);
}

TEST_F(SDKManagerTest, AChargeThatNoAnswerReachedIsGrantedOnceAtTheNextLaunch) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::AfterRestart);
    const int before = UserData::getInstance()->getUserStone();
    const int id = SDKManager::getInstance()->PayMoney(7);  // 130 gems
    settlePayments();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), before) << "no answer in this process";
    // Both sides are started over, so the grant below can rest only on what was kept on disk.
    nextProcess();
    SDKManager::resetInstance();
    SDKManager::getInstance()->restoreUnfinishedPurchases();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), before + 130);
    EXPECT_EQ(ledger(), (std::vector<std::pair<std::string, bool>>{{std::to_string(id), true}}));
    // Restoring is repeated in this process and again after another library restart; the finished
    // record must keep both calls from granting.
    SDKManager::getInstance()->restoreUnfinishedPurchases();
    nextProcess();
    SDKManager::getInstance()->restoreUnfinishedPurchases();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), before + 130) << "never twice";
    // Ids must go on rising across restarts, since a reused one could be taken for an order
    // already granted.
    EXPECT_GT(SDKManager::getInstance()->PayMoney(5), id) << "the next id is a new one";
}

TEST_F(SDKManagerTest, AGrantWhoseAcknowledgementWasCutOffIsOnlyAcknowledged) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::AfterRestart);
    const int id = SDKManager::getInstance()->PayMoney(5);
    settlePayments();
    // The goods were stored, the process died before it told the library.
    UserData::getInstance()->addUserStone(30);
    // The recorded id is what tells restoring that the goods are already in the profile, so it
    // finishes the library's record without adding another 30.
    UserData::getInstance()->recordGrantedOrder(std::to_string(id));
    const int granted = UserData::getInstance()->getUserStone();
    nextProcess();
    SDKManager::resetInstance();
    SDKManager::getInstance()->restoreUnfinishedPurchases();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), granted);
    EXPECT_EQ(ledger(), (std::vector<std::pair<std::string, bool>>{{std::to_string(id), true}}));
}

TEST_F(SDKManagerTest, AContinueChargedForABoardThatIsGoneIsPaidInGemsAtTheNextLaunch) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::AfterRestart);
    const int before = UserData::getInstance()->getUserStone();
    // The order is tied to the running scene, but after the restart no board is left to take the
    // seconds, so the charge is turned into 30 gems.
    SDKManager::getInstance()->PayMoney(11, director_->getRunningScene());
    settlePayments();
    nextProcess();
    SDKManager::resetInstance();
    SDKManager::getInstance()->restoreUnfinishedPurchases();
    EXPECT_EQ(UserData::getInstance()->getUserStone(), before + 30) << "the gems of the same price";
}

}  // namespace
