/*
 * Shows the result of a lost treasure game and offers another for a fee. Releases are split in
 * touchEvent: PLAY AGAIN goes to playAgain, which charges the fee and restarts or opens a gem
 * pack, while the other buttons return to the mode choice.
 */
#include "dialogs/AccountDuoBaoFail.h"

#include "app/DialogFlow.h"
#include "app/MenuButtons.h"
#include "app/SceneFactory.h"
#include "dialogs/ScorePlate.h"
#include "profile/UserData.h"
#include "stage/ui/Layout.h"
#include "state/GameData.h"
#include "state/Rules.h"

namespace {

// The pack that sells the fee lies above the dialog.
constexpr int kFeePackZ = 11;

}  // namespace

stage::Ptr<AccountDuoBaoFail> AccountDuoBaoFail::create() {
    return stage::createWith<AccountDuoBaoFail>();
}

bool AccountDuoBaoFail::init() {
    if (!loadLayout("TG_DBshibai.csb")) return false;
    // Copied now because AccountDuoBaoGoOn zeroes GameData::score once this dialog is open.
    score_ = GameData::score;
    scoreplate::show(rootNode.get(), score_, GameData::max_score, "AccountDuoBaoFail");
    return true;
}

void AccountDuoBaoFail::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    for (const char* name : {"Button_close", "Button_qd"}) {
        auto* button = stage::ui::findByName<stage::ui::Button>(rootNode.get(), name);
        // The tag from the layout is read and bound again unchanged; 0 stands in when the button
        // is missing.
        const int tag = button ? button->getTag() : 0;
        bindButton(name, tag, &AccountDuoBaoFail::touchEvent);
    }
    bindButton("Button_again", kAgainTag, &AccountDuoBaoFail::touchEvent);
    againGuard_.shown();
}

void AccountDuoBaoFail::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (isLeaving()) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    const bool again = node && node->getTag() == kAgainTag;
    if (again && againGuard_.ignores(type)) return;
    if (!releasedButtonTag(sender, type)) return;
    if (again) {
        playAgain();
    } else if (beginLeaving()) {
        dialogflow::goToModeChoice();
    }
}

void AccountDuoBaoFail::playAgain() {
    if (GameData::money < rules::kTreasureFee) {
        // The pack takes the fee and starts the game itself once bought; closed, it goes home.
        SceneFactory::openLayer(this, LayerTag::ChooseceneXSLB, kFeePackZ);
        // Returns without beginLeaving, so the dialog still answers its buttons if the pack goes
        // away.
        return;
    }
    // Must come before the charge: a second release stops here and cannot take the fee twice.
    if (!beginLeaving()) return;
    UserData::getInstance()->addUserStone(-rules::kTreasureFee);
    dialogflow::startTreasure(this);
}
