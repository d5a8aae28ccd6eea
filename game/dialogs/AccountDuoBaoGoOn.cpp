#include "dialogs/AccountDuoBaoGoOn.h"

#include "app/DialogFlow.h"
#include "app/MenuButtons.h"
#include "app/SceneFactory.h"
#include "profile/ProductGoods.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ui/Layout.h"
#include "state/GameData.h"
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
    return loadLayout("TG_DBjixu.csb");
}

void AccountDuoBaoGoOn::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    bindButton("Button_close", Close, &AccountDuoBaoGoOn::touchEvent);
    bindButton("Button_jx", Continue, &AccountDuoBaoGoOn::touchEvent);
    observeUntilExit(SDKManager::s_PayResultMes, [this](stage::Ref* result) { PayResult(result); });
    // It opens by itself as the clock runs out, with the player still tapping the board.
    continueGuard_.watch(this, LateTouchGuard::kQuietOnItsOwnSeconds);
}

void AccountDuoBaoGoOn::onExit() {
    // Off the stage the dialog follows up on nothing; a waiting order still grants through the bridge.
    wait_.release();
    BaseLayer::onExit();
}

void AccountDuoBaoGoOn::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (isLeaving() || wait_.ignores(sender, Close)) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (node && node->getTag() == Continue && continueGuard_.ignores(type)) return;
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    switch (*tag) {
        case Close: {
            if (!beginLeaving()) return;
            stage::Ptr<AccountDuoBaoGoOn> self(this);  // kept until the hand-over is done
            SceneFactory::openLayer(getParent(), LayerTag::AccountDuoBaoFail, kFailZ);
            removeFromParent(true);
            GameData::score = 0;
            GameData::timeValue = kFreshSeconds;
            break;
        }
        case Continue:
            wait_.request(this, rootNode.get(), codeOf(ProductId::MoreSeconds),
                          dynamic_cast<stage::Node*>(sender));
            break;
        default:
            break;
    }
}

void AccountDuoBaoGoOn::PayResult(stage::Ref* result) {
    if (!wait_.takeResult()) return;  // somebody else's order
    auto* code = dynamic_cast<stage::Integer*>(result);
    if (!code || code->getValue() != 0 || !beginLeaving()) return;
    GameData::timeValue = kBoughtSeconds;
    SDKManager::getInstance()->noteBoardGoodsGiven({.seconds = kBoughtSeconds});
    dialogflow::startBoard();
}
