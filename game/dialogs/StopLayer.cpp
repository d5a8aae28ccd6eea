#include "dialogs/StopLayer.h"

#include "app/GameControl.h"
#include "app/SoundManager.h"
#include "stage/Log.h"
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
    for (const auto& spec : kButtons) {
        auto* button = stage::ui::findByName<stage::ui::Button>(rootNode.get(), spec.name);
        if (!button) {
            stage::log("StopLayer: Stop.csb has no %s", spec.name);
            continue;
        }
        button->setTag(spec.tag);
        button->addTouchEventListener(
            [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); });
    }
}

void StopLayer::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (type == stage::ui::TouchEventType::BEGAN) {
        SoundManager::getInstance()->playButtonClickEffect();
        return;
    }
    if (type != stage::ui::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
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
