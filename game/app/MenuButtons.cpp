/*
 * Binds layout buttons to handlers and turns their touches into tags: bindMenuButton stores the
 * tag on the button, and releasedButtonTag reads it back from the sender.
 */
#include "app/MenuButtons.h"

#include "app/SoundManager.h"
#include "stage/Log.h"

stage::ui::Button* bindMenuButton(stage::Node* root, const std::string& name, int tag,
                                  stage::ui::Widget::TouchCallback handler) {
    auto* button = root ? stage::ui::findByName<stage::ui::Button>(root, name) : nullptr;
    if (!button) {
        stage::log("layout has no button %s", name.c_str());
        return nullptr;
    }
    button->setTag(tag);
    button->addTouchEventListener(std::move(handler));
    return button;
}

std::optional<int> releasedButtonTag(stage::Ref* sender, stage::ui::TouchEventType type) {
    // Handlers must pass on the began phase too, or the click is lost. It sounds on the press,
    // even when the touch never reaches ENDED.
    if (type == stage::ui::TouchEventType::BEGAN) SoundManager::getInstance()->playButtonClickEffect();
    if (type != stage::ui::TouchEventType::ENDED) return std::nullopt;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (!node) return std::nullopt;
    return node->getTag();
}
