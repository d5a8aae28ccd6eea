#include "dialogs/StopLayer.h"

#include "app/GameControl.h"
#include "app/MenuButtons.h"
#include "stage/ui/Layout.h"

namespace {

struct ButtonSpec {
    const char* name;
    StopLayer::ButtonTag tag;
};

constexpr ButtonSpec kButtons[] = {
    {"Button_close", StopLayer::Close},
    {"Button_lkyx", StopLayer::Leave},
    {"Button_jxyx", StopLayer::Continue},
};

}  // namespace

stage::Ptr<StopLayer> StopLayer::create() {
    return stage::createWith<StopLayer>();
}

bool StopLayer::init() {
    if (!BaseLayer::init()) return false;
    rootNode = stage::ui::LayoutLoader::load("Stop.csb");
    return rootNode != nullptr;
}

void StopLayer::onEnter() {
    BaseLayer::onEnter();
    if (!rootNode->getParent()) addChild(rootNode);
    for (const auto& entry : kButtons)
        bindMenuButton(
            rootNode.get(), entry.name, entry.tag,
            [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); });
}

void StopLayer::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    switch (*tag) {
        case Close:
        case Continue:
            GameControl::getInstance()->PauseClikContinue(this);
            break;
        case Leave:
            GameControl::getInstance()->PauseClikLeave(this);
            break;
        default:
            break;
    }
}
