#include "dialogs/AccountDuoBaoFail.h"

#include "app/MenuButtons.h"
#include "dialogs/DialogFlow.h"
#include "stage/ui/Layout.h"

stage::Ptr<AccountDuoBaoFail> AccountDuoBaoFail::create() {
    return stage::createWith<AccountDuoBaoFail>();
}

bool AccountDuoBaoFail::init() {
    return loadLayout("TG_DBshibai.csb");
}

void AccountDuoBaoFail::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    for (const char* name : {"Button_close", "Button_qd"}) {
        auto* button = stage::ui::findByName<stage::ui::Button>(rootNode.get(), name);
        const int tag = button ? button->getTag() : 0;
        bindButton(name, tag, &AccountDuoBaoFail::touchEvent);
    }
}

void AccountDuoBaoFail::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (releasedButtonTag(sender, type)) dialogflow::goToModeChoice();
}
