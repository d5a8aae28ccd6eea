#include "dialogs/AccountDuoBaoFail.h"

#include "app/MenuButtons.h"
#include "dialogs/DialogFlow.h"
#include "stage/ui/Layout.h"

stage::Ptr<AccountDuoBaoFail> AccountDuoBaoFail::create() {
    return stage::createWith<AccountDuoBaoFail>();
}

bool AccountDuoBaoFail::init() {
    if (!BaseLayer::init()) return false;
    rootNode = stage::ui::LayoutLoader::load("TG_DBshibai.csb");
    return rootNode != nullptr;
}

void AccountDuoBaoFail::onEnter() {
    BaseLayer::onEnter();
    if (!rootNode->getParent()) addChild(rootNode);
    for (const char* name : {"Button_close", "Button_qd"}) {
        auto* button = stage::ui::findByName<stage::ui::Button>(rootNode.get(), name);
        const int tag = button ? button->getTag() : 0;
        bindMenuButton(rootNode.get(), name, tag, [this](stage::Ref* sender, stage::ui::TouchEventType type) {
            touchEvent(sender, type);
        });
    }
}

void AccountDuoBaoFail::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (releasedButtonTag(sender, type)) dialogflow::goToModeChoice();
}
