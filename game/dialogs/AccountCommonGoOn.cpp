#include "dialogs/AccountCommonGoOn.h"

#include "app/DialogFlow.h"
#include "app/MenuButtons.h"
#include "app/SceneFactory.h"
#include "profile/SavedBoard.h"
#include "profile/UserData.h"
#include "stage/ui/Layout.h"
#include "state/GameData.h"

namespace {

// Share of the score a paid continue keeps.
constexpr double kKeptShare = 0.8;
// The failure dialog opens above everything on the board.
constexpr int kFailZ = 10;

}  // namespace

stage::Ptr<AccountCommonGoOn> AccountCommonGoOn::create() {
    return stage::createWith<AccountCommonGoOn>();
}

bool AccountCommonGoOn::init() {
    return loadLayout("TG_PTjixu.csb");
}

void AccountCommonGoOn::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    bindButton("Button_jx", Continue, &AccountCommonGoOn::touchEvent);
    bindButton("Button_close", GiveUp, &AccountCommonGoOn::touchEvent);
    // It opens by itself when the level ends, under the player's fingers.
    continueGuard_.watch(this, LateTouchGuard::kQuietOnItsOwnSeconds);
}

void AccountCommonGoOn::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (isLeaving()) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (node && node->getTag() == Continue && continueGuard_.ignores(type)) return;
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    switch (*tag) {
        case Continue:
            continueLevel();
            break;
        case GiveUp:
            giveUp();
            break;
        default:
            break;
    }
}

void AccountCommonGoOn::continueLevel() {
    GameData::isPlayToMoney = false;
    // The score is cut only for a continue that is paid: a player short of gems who buys them in the
    // gift pack and presses again keeps what the level earned.
    if (UserData::getInstance()->getUserStone() < kPrice) {
        SceneFactory::openLayer(this, LayerTag::AccountCommonGoOnXSLB, 0);
        return;
    }
    if (!beginLeaving()) return;
    GameData::score = static_cast<int>(GameData::score * kKeptShare);
    UserData::getInstance()->addUserStone(-kPrice);
    dialogflow::startBoard();
}

void AccountCommonGoOn::giveUp() {
    if (!beginLeaving()) return;
    stage::Ptr<AccountCommonGoOn> self(this);  // kept until the hand-over is done
    // The failure dialog reads the final score while it is made, before the reset below.
    SceneFactory::openLayer(getParent(), LayerTag::AccountCommonFail, kFailZ);
    // The game is over: there is nothing left to continue.
    removeSavedBoard();
    GameData::score = 0;
    GameData::guanka = 1;
    GameData::isPlayToMoney = false;
    removeFromParent(true);
}
