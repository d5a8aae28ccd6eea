#include "dialogs/AccountCommonFail.h"

#include "app/MenuButtons.h"
#include "board/GameData.h"
#include "dialogs/DialogFlow.h"
#include "profile/UserData.h"
#include "stage/Log.h"
#include "stage/ui/Layout.h"
#include "store/GameStone.h"

namespace {

// Where the two numbers stand on the score plate.
constexpr stage::Vec2 kScorePoint{303, 56};
constexpr stage::Vec2 kBestPoint{82, 56};

void addNumber(stage::Node* plate, int value, stage::Vec2 at, const char* name) {
    auto number = GameStone::create();
    if (!number) return;
    number->setStone(value);
    number->setPosition(at);
    number->setName(name);
    plate->addChild(number);
}

}  // namespace

stage::Ptr<AccountCommonFail> AccountCommonFail::create() {
    return stage::createWith<AccountCommonFail>();
}

bool AccountCommonFail::init() {
    if (!loadLayout("TG_PTshibai.csb")) return false;
    score_ = GameData::score;
    auto* panel = rootNode->getChildByName("K_big3");
    auto* plate = panel ? panel->getChildByName("K_little4") : nullptr;
    if (!plate) {
        stage::log("AccountCommonFail: layout has no K_big3/K_little4, the scores are not shown");
        return true;
    }
    addNumber(plate, score_, kScorePoint, "score");
    addNumber(plate, UserData::getInstance()->getPTMaxScore(), kBestPoint, "best");
    return true;
}

void AccountCommonFail::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    bindButton("Button_qd", Confirm, &AccountCommonFail::touchEvent);
    bindButton("Button_close", Close, &AccountCommonFail::touchEvent);
}

void AccountCommonFail::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    auto tag = releasedButtonTag(sender, type);
    if (tag && (*tag == Confirm || *tag == Close)) dialogflow::goToModeChoice();
}
