// Random sequences of what a player and a misfiring payment library can do to the selling dialogs:
// open any of them, press any of their buttons (sometimes twice in one frame), close, back key, switch
// scenes, send the game to the background and back, kill it and launch it again on the same folder,
// and answer orders with success, failure, cancellation, a duplicate success, late, never, or while
// the frames are stopped. A ledger of orders is checked after every step: the profile moves by exactly
// the goods of the orders that succeeded, each once, at once (no frame needed) and on disk across a
// kill; nothing else is granted; no dialog is left while its order waits.
//
// TILEPOP_SOAK_SEQUENCES=N runs N sequences in all instead of the default 2,000 (scripts/soak-payments).

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include "app/BaseLayer.h"
#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "main/ChooseScene.h"
#include "profile/ProfileKeys.h"
#include "rewards/MarkLayer.h"
#include "stage/ui/Widget.h"
#include "state/Rules.h"
#include "store/ChooseceneXSLB.h"
#include "support/GameFixture.h"

namespace {

// The profile as far as purchases touch it.
struct Holdings {
    int gems = 0, bombs = 0, oneColour = 0, allColour = 0;
    bool shouChong = false, xinShou = false, chaoZhi = false;
    bool operator==(const Holdings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "{gems " << h.gems << ", bombs " << h.bombs << ", one " << h.oneColour << ", all "
               << h.allColour << ", flags " << h.shouChong << h.xinShou << h.chaoZhi << "}";
}

// What each product is worth, written out here rather than taken from the game's own table.
Holdings worth(int productCode) {
    switch (productCode) {
        case 0:
            return {120, 0, 0, 0, true, false, false};
        case 1:
            return {40, 0, 0, 0, false, true, false};
        case 2:
            return {180};
        case 3:
            return {86, 1, 1, 1};  // all eight cards: 1 + 5 + 10 + 20 + 50 gems and one of each prop
        case 4:
            return {180, 2, 3, 4};  // all seven sign-in days
        case 5:
            return {30};
        case 6:
            return {100};
        case 7:
            return {130};
        case 8:
            return {160};
        case 9:
            return {30, 5, 5, 5};
        case 10:
            return {10, 2, 2, 2, false, false, true};
        default:
            return {};  // 11: seconds on the treasure board
    }
}

void add(Holdings& to, const Holdings& goods) {
    to.gems += goods.gems;
    to.bombs += goods.bombs;
    to.oneColour += goods.oneColour;
    to.allColour += goods.allColour;
    to.shouChong = to.shouChong || goods.shouChong;
    to.xinShou = to.xinShou || goods.xinShou;
    to.chaoZhi = to.chaoZhi || goods.chaoZhi;
}

// The selling dialogs and whether they open over a board.
struct Seller {
    LayerTag tag;
    bool onBoard;
};
constexpr Seller kSellers[] = {
    {LayerTag::Shop, false},
    {LayerTag::ShouChongLibao, false},
    {LayerTag::XinShouLibao, false},
    {LayerTag::ChaoZhiLibao, false},
    {LayerTag::DaLibao, false},
    {LayerTag::Mark, false},
    {LayerTag::ChooseceneXSLB, false},
    {LayerTag::XianShiLibao, true},
    {LayerTag::AccountCommonGoOnXSLB, true},
    {LayerTag::AccountCommonOuShu, true},
    {LayerTag::AccountDuoBaoGoOn, true},
};

// Buttons whose press grants something free: the day's sign-in reward and the card flip.
bool isFreeReward(const std::string& name) {
    return name == "Button_lqjl" || name == "Button_fyz";
}

struct LedgerOrder {
    int productCode = -1;
    stage::Ptr<stage::Node> dialog;  // the dialog that asked
    bool settled = false;
};

class PurchaseSequencesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        HelloWorld::resetClassState();
        // The library keeps its answers back; the test answers in its place, in any order.
        sfunityoffline::setPayDelay(60);
        sfunityoffline::setExitMode(sfunityoffline::ExitMode::No);
        UserData::getInstance();
        // The wheel (free prizes) is not on offer on leaving the sign-in.
        settings().setIntegerForKey(ProfileKey::DaZhuanPanUseNum, 1);
    }

    void TearDown() override {
        GameTest::TearDown();
        HelloWorld::resetClassState();
    }

    static stage::UserDefault& settings() { return *stage::UserDefault::getInstance(); }

    static Holdings holdings() {
        auto* p = UserData::getInstance();
        return {p->getUserStone(),
                p->getBoomPropNum(),
                p->getChangeOneColorPropNum(),
                p->getChangeAllColorPropNum(),
                settings().getBoolForKey(ProfileKey::IsBuyShouChong),
                settings().getBoolForKey(ProfileKey::IsBuyXinshou),
                settings().getBoolForKey(ProfileKey::IsBuyChaozi)};
    }

    // Runs one sequence; returns what went wrong, or "" when the ledger held after every step.
    std::string runSequence(unsigned seed) {
        rng_.seed(seed);
        orders_.clear();
        // A sequence that ended in the background leaves follow-ups waiting for a frame: they run here.
        director_->startAnimation();
        frames();
        pendingFees_ = 0;
        // The library drops the answers it still holds back, which the test gives in its place.
        sfunityoffline::shutdown();
        // Flags once set stay set, so a fresh sequence starts with the packs on offer again.
        for (const char* key :
             {ProfileKey::IsBuyShouChong, ProfileKey::IsBuyXinshou, ProfileKey::IsBuyChaozi})
            settings().setBoolForKey(key, false);
        // And with today's sign-in open, so that its paid button can take the place of the free one.
        settings().setBoolForKey(ProfileKey::IsMarktoday, false);
        settings().setIntegerForKey(ProfileKey::LeiJiDenglu, pick(0, 6));
        settings().flush();
        expected_ = holdings();
        seenOrders_ = SDKManager::getInstance()->lastOrderId();
        switchScene();
        const int steps = pick(6, 16);
        for (int step = 0; step < steps; ++step) {
            std::string what = runStep();
            if (std::string fault = check(); !fault.empty())
                return "seed " + std::to_string(seed) + ", step " + std::to_string(step) + " (" + what +
                       "): " + fault;
        }
        // Orders never answered stay open; the next sequence keeps them out of its ledger.
        return "";
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    std::string runStep() {
        if (!director_->isAnimating()) {
            // In the background the player touches nothing; answers come, the game returns or dies.
            const int roll = pick(1, 10);
            if (roll <= 7) return answer();
            if (roll <= 9) return toBackground();
            return killAndRelaunch();
        }
        const int roll = pick(1, 100);
        if (roll <= 14) return openSeller();
        if (roll <= 50) return press();
        if (roll <= 56) return pressNamed("Button_close");
        if (roll <= 60) {
            director_->keyReleased(stage::KEY_BACK);
            frames();
            return "back key";
        }
        if (roll <= 64) {
            switchScene();
            return "switch scene";
        }
        if (roll <= 86) return answer();
        if (roll <= 87) return toBackground();
        if (roll <= 88) return killAndRelaunch();
        if (roll <= 90) {
            // One long frame: the steps catch up as they would over 20 s of short ones.
            director_->mainLoop(SDKManager::kLeaveAfterSeconds + 0.05);
            frames();
            return "wait 20 s";
        }
        frames(pick(1, 30));
        return "wait";
    }

    // The game goes to the background (frames stop; answers still arrive) or comes back.
    std::string toBackground() {
        if (!director_->isAnimating()) {
            director_->startAnimation();
            SDKManager::getInstance()->restoreUnfinishedPurchases();
            frames();
            // The dialogs' follow-ups waited for this frame.
            expected_.gems -= std::exchange(pendingFees_, 0);
            return "foreground";
        }
        director_->stopAnimation();
        return "background";
    }

    // The process dies without a word and launches again on the same folder: what the profile held
    // must be on disk. Orders still open die with it (their answers, if any come, are for nobody).
    std::string killAndRelaunch() {
        for (auto& [id, order] : orders_) {
            order.dialog.reset();
            order.settled = true;
        }
        pendingFees_ = 0;  // follow-ups that never ran
        sfunityoffline::shutdown();
        UserData::reset();  // no goodbye flush: a kill
        stopGame();
        startGame(makeBackend());
        sfunityoffline::setDataDirectory(dataDir());
        sfunityoffline::setPayDelay(60);
        sfunityoffline::setExitMode(sfunityoffline::ExitMode::No);
        stage::Log::clear();
        UserData::getInstance();
        SDKManager::getInstance()->restoreUnfinishedPurchases();
        seenOrders_ = SDKManager::getInstance()->lastOrderId();
        switchScene();
        return "kill and relaunch";
    }

    void switchScene() {
        // The player leaves however the game lets them; dialogs still waiting are left behind.
        for (auto& [id, order] : orders_) order.dialog.reset();
        stage::Ptr<stage::Scene> scene;
        if (chance(50)) {
            scene = SceneFactory::createScene(SceneTag::Choose);
        } else {
            GameData::mode = chance(70) ? 1 : 2;
            scene = HelloWorld::createScene();
        }
        if (!scene) {
            pressFault_ = "the scene could not be made";
            return;
        }
        if (director_->getRunningScene())
            director_->replaceScene(scene);
        else
            director_->runWithScene(scene);
        frames(2);
    }

    std::string openSeller() {
        // A waiting dialog keeps every touch from what lies beneath, so nothing else can be opened.
        if (SDKManager::getInstance()->isDialogWaiting()) return "a dialog is waiting";
        const Seller& seller = kSellers[pick(0, static_cast<int>(std::size(kSellers)) - 1)];
        stage::Node* parent = seller.onBoard ? static_cast<stage::Node*>(HelloWorld::getInstance())
                                             : director_->getRunningScene();
        if (seller.onBoard && (!parent || !parent->isRunning())) return "no board to open a pack on";
        if (auto dialog = SceneFactory::createLayer(seller.tag)) parent->addChild(dialog, 20);
        frames();
        return "open dialog " + std::to_string(static_cast<int>(seller.tag));
    }

    // Returns the dialog drawn last on the running scene (the one a touch reaches first).
    static BaseLayer* topDialog(stage::Node* node, BaseLayer* top = nullptr) {
        if (!node->isVisible()) return top;
        for (const auto& child : node->getChildren()) {
            if (auto* dialog = dynamic_cast<BaseLayer*>(child.get()); dialog && dialog->isVisible())
                top = dialog;
            top = topDialog(child.get(), top);
        }
        return top;
    }

    static bool shown(const stage::Node* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    }

    static void collectButtons(stage::Node* node, std::vector<stage::ui::Button*>& out) {
        for (const auto& child : node->getChildren()) {
            if (auto* button = dynamic_cast<stage::ui::Button*>(child.get());
                button && shown(button) && button->isTouchEnabled() && button->getName() != "Button_tc")
                out.push_back(button);
            collectButtons(child.get(), out);
        }
    }

    std::string press() {
        auto* dialog = topDialog(director_->getRunningScene());
        if (!dialog) return openSeller();
        std::vector<stage::ui::Button*> buttons;
        collectButtons(dialog, buttons);
        if (buttons.empty()) return "nothing to press";
        return pressButton(dialog,
                           buttons[static_cast<std::size_t>(pick(0, static_cast<int>(buttons.size()) - 1))]);
    }

    std::string pressNamed(const std::string& name) {
        auto* dialog = topDialog(director_->getRunningScene());
        if (!dialog) return "no dialog to close";
        auto* button = dynamic_cast<stage::ui::Button*>(findDeep(dialog, name));
        if (!button || !shown(button)) return "no " + name;
        return pressButton(dialog, button);
    }

    std::string pressButton(BaseLayer* dialog, stage::ui::Button* button) {
        const std::string name = button->getName();
        const stage::Vec2 at = centreOf(button);
        const bool twice = chance(30);
        const Holdings before = holdings();
        director_->touchBegan(at);
        director_->touchEnded(at);
        if (twice) {
            director_->touchBegan(at);
            director_->touchEnded(at);
        }
        frames();
        const int opened = takeNewOrders(dialog);
        if (opened > 1) pressFault_ = std::to_string(opened) + " orders from one press of " + name;
        // A free reward moves the profile by itself; it is no purchase.
        // PLAY AGAIN of the treasure failure takes the fee, once, or nothing.
        if (name == "Button_again") {
            const int spent = before.gems - holdings().gems;
            if (spent != 0 && spent != rules::kTreasureFee)
                pressFault_ = std::to_string(spent) + " gems taken by one press of " + name;
            expected_.gems -= spent;
        }
        if (isFreeReward(name)) {
            const Holdings after = holdings();
            expected_.gems += after.gems - before.gems;
            expected_.bombs += after.bombs - before.bombs;
            expected_.oneColour += after.oneColour - before.oneColour;
            expected_.allColour += after.allColour - before.allColour;
        }
        return std::string(twice ? "double press " : "press ") + name;
    }

    // Adds the orders opened since the last look to the ledger; returns how many there were.
    int takeNewOrders(stage::Node* dialog) {
        auto* bridge = SDKManager::getInstance();
        int count = 0;
        for (int id = seenOrders_ + 1; id <= bridge->lastOrderId(); ++id) {
            const Order* order = bridge->findOrder(id);
            if (!order) continue;
            orders_[id] = {order->productCode, stage::Ptr<stage::Node>(dialog), false};
            ++count;
        }
        seenOrders_ = bridge->lastOrderId();
        return count;
    }

    std::string answer() {
        if (orders_.empty()) return "no order to answer";
        auto it = orders_.begin();
        std::advance(it, pick(0, static_cast<int>(orders_.size()) - 1));
        auto& [id, order] = *it;
        const int result = pick(0, 3);  // 3: success twice
        // The follow-up that costs: the short-of-gems pack of the mode choice takes the treasure fee.
        const bool followsUp = order.dialog && order.dialog->isRunning() &&
                               dynamic_cast<ChooseceneXSLB*>(order.dialog.get()) != nullptr;
        if (!order.settled) {
            order.settled = true;
            if (result == 0 || result == 3) {
                add(expected_, worth(order.productCode));
                // A treasure continue whose board has gone is paid back in gems of the same price.
                const bool asked = order.dialog && order.dialog->isRunning();
                if (order.productCode == 11 && !asked) expected_.gems += worth(5).gems;
                if (followsUp && director_->isAnimating())
                    expected_.gems -= rules::kTreasureFee;
                else if (followsUp)
                    pendingFees_ += rules::kTreasureFee;
            }
        }
        const std::string text = std::to_string(id);
        if (result == 3) {
            payCallback.onSuccess(text.c_str());
            payCallback.onSuccess(text.c_str());
        } else {
            answerOrder(id, result);
        }
        frames();
        static const char* const kNames[] = {"success", "failed", "cancelled", "duplicate"};
        return std::string(kNames[result]) + " for order " + text + " (product " +
               std::to_string(order.productCode) + ")";
    }

    std::string check() {
        if (!director_->getRunningScene()) return "no scene is running";
        if (!pressFault_.empty()) return std::exchange(pressFault_, "");
        if (SDKManager::getInstance()->lastOrderId() != seenOrders_) return "an order opened by no press";
        std::ostringstream out;
        if (const Holdings now = holdings(); now != expected_) {
            out << "profile " << now << ", ledger " << expected_;
            return out.str();
        }
        for (const auto& [id, order] : orders_) {
            if (order.settled || !order.dialog) continue;
            const bool waiting = SDKManager::getInstance()->orderAge(id) < SDKManager::kLeaveAfterSeconds;
            if (waiting && !order.dialog->isRunning())
                return "order " + std::to_string(id) + "'s dialog left while it waited";
        }
        return "";
    }

    std::mt19937 rng_;
    std::map<int, LedgerOrder> orders_;
    Holdings expected_;
    int seenOrders_ = 0;
    int pendingFees_ = 0;  // treasure fees of follow-ups waiting for the frames to run again
    std::string pressFault_;
};

// The sequences run in shards, so that ctest can spread them over the machine's cores.
constexpr int kShards = 4;

// Returns how many sequences a shard runs: TILEPOP_SOAK_SEQUENCES shared out, else 500.
int sequencesPerShard() {
    if (const char* n = std::getenv("TILEPOP_SOAK_SEQUENCES"))
        return std::max(1, (std::atoi(n) + kShards - 1) / kShards);
    return 500;
}

class PurchaseSequencesShard : public PurchaseSequencesTest, public ::testing::WithParamInterface<int> {};

TEST_P(PurchaseSequencesShard, EveryOrderIsGrantedOnceAndOnlyWhenItSucceeds) {
    const int count = sequencesPerShard();
    const unsigned base = static_cast<unsigned>(GetParam()) * 10'000'000u + 1;
    for (int i = 0; i < count; ++i) {
        const std::string fault = runSequence(base + static_cast<unsigned>(i));
        ASSERT_EQ(fault, "") << "after " << i << " good sequences";
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, PurchaseSequencesShard, ::testing::Range(0, kShards));

}  // namespace
