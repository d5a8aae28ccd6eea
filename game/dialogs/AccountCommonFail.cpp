/*
 * Shows the result of a lost classic game and leads on from it. The score is copied in init,
 * onEnter wires three buttons to touchEvent, and the first release that counts leaves for the mode
 * choice or a new game.
 */
#include "dialogs/AccountCommonFail.h"

#include "app/DialogFlow.h"
#include "app/MenuButtons.h"
#include "dialogs/ScorePlate.h"
#include "profile/UserData.h"
#include "stage/Log.h"
#include "stage/ui/Layout.h"
#include "state/GameData.h"

stage::Ptr<AccountCommonFail> AccountCommonFail::create() {
    return stage::createWith<AccountCommonFail>();
}

bool AccountCommonFail::init() {
    if (!loadLayout("TG_PTshibai.csb")) return false;
    // Copied while the dialog is made, since AccountCommonGoOn resets GameData::score right after
    // opening it.
    score_ = GameData::score;
    scoreplate::show(rootNode.get(), score_, UserData::getInstance()->getPTMaxScore(), "AccountCommonFail");
    return true;
}

void AccountCommonFail::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    bindButton("Button_qd", Confirm, &AccountCommonFail::touchEvent);
    bindButton("Button_close", Close, &AccountCommonFail::touchEvent);
    bindButton("Button_again", Again, &AccountCommonFail::touchEvent);
}

void AccountCommonFail::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (isLeaving()) return;
    auto tag = releasedButtonTag(sender, type);
    // beginLeaving is asked last, so a touch that releases no button does not use up the one
    // departure.
    if (!tag || !beginLeaving()) return;
    if (*tag == Again) {
        // The give-up has already set the game back to level 1 and no score.
        dialogflow::startClassic(this);
    } else {
        dialogflow::goToModeChoice();
    }
}
