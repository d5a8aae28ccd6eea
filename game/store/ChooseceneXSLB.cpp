/*
 * Hands both of its endings to the dialog flow: closing leads to the mode choice, a successful
 * order to the treasure mode.
 */
#include "store/ChooseceneXSLB.h"

#include "app/DialogFlow.h"
#include "profile/UserData.h"
#include "stage/Sprite.h"
#include "state/Rules.h"

namespace {

constexpr const char* kCaptionName = "Text_zsbz";
constexpr float kCaptionX = 320;
constexpr float kCaptionY = 773;
constexpr int kCaptionZOrder = 11;

}  // namespace

stage::Ptr<ChooseceneXSLB> ChooseceneXSLB::create() {
    return stage::createWith<ChooseceneXSLB>();
}

void ChooseceneXSLB::onEnter() {
    XianShiLibaoLayer::onEnter();
    // A dialog can enter the stage more than once; the caption is found by its name and not added
    // twice.
    if (getChildByName(kCaptionName)) return;
    // "Not enough gems" above the offer.
    if (auto caption = stage::Sprite::create("Text_zsbz.png")) {
        caption->setPosition(kCaptionX, kCaptionY);
        addChild(caption, kCaptionZOrder, kCaptionName);
    }
}

bool ChooseceneXSLB::clickClose() {
    dialogflow::goToModeChoice();
    return true;
}

void ChooseceneXSLB::EndReward() {
    // A negative amount takes gems away, here 10. The base calls this only after a successful
    // order, whose goods are already in the balance.
    UserData::getInstance()->addUserStone(-rules::kTreasureFee);
    dialogflow::startTreasure(this);
}
