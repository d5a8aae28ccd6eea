#include "dialogs/AccountDuoBaoGoOn.h"

#include "app/MenuButtons.h"
#include "board/GameData.h"
#include "dialogs/DialogFlow.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ui/Layout.h"
#include "store/SDKManager.h"

namespace {

// The clock a new treasure game starts with.
constexpr int kFreshSeconds = 60;
// The failure dialog opens above everything on the board.
constexpr int kFailZ = 10;

}  // namespace

stage::Ptr<AccountDuoBaoGoOn> AccountDuoBaoGoOn::create() {
    return stage::createWith<AccountDuoBaoGoOn>();
}

bool AccountDuoBaoGoOn::init() {
    if (!BaseLayer::init()) return false;
    rootNode = stage::ui::LayoutLoader::load("TG_DBjixu.csb");
    return rootNode != nullptr;
}

void AccountDuoBaoGoOn::onEnter() {
    BaseLayer::onEnter();
    if (!rootNode->getParent()) addChild(rootNode);
    auto handler = [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); };
    bindMenuButton(rootNode.get(), "Button_close", Close, handler);
    bindMenuButton(rootNode.get(), "Button_jx", Continue, handler);
    stage::NotificationCenter::getInstance()->addObserver(this, SDKManager::s_PayResultMes,
                                                          [this](stage::Ref* result) { PayResult(result); });
}

AccountDuoBaoGoOn::~AccountDuoBaoGoOn() {
    if (stage::Director::getInstance()) stage::NotificationCenter::getInstance()->removeAllObservers(this);
}

void AccountDuoBaoGoOn::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    switch (*tag) {
        case Close: {
            stage::Ptr<AccountDuoBaoGoOn> self(this);  // kept until the hand-over is done
            dialogflow::openDialog(getParent(), LayerTag::AccountDuoBaoFail, kFailZ);
            removeFromParent(true);
            GameData::score = 0;
            GameData::timeValue = kFreshSeconds;
            break;
        }
        case Continue:
            // One purchase at a time: a second press while one runs would charge twice for one board.
            if (paymentPending_) {
                stage::log("AccountDuoBaoGoOn: a purchase is already running");
                return;
            }
            paymentPending_ = true;
            SDKManager::getInstance()->PayMoney(kProductCode);
            break;
        default:
            break;
    }
}

void AccountDuoBaoGoOn::PayResult(stage::Ref* result) {
    if (!paymentPending_) return;  // somebody else's purchase
    paymentPending_ = false;
    auto* code = dynamic_cast<stage::Integer*>(result);
    if (!code || code->getValue() != 0) return;
    GameData::timeValue = kBoughtSeconds;
    dialogflow::startBoard();
}
