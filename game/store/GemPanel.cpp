#include "store/GemPanel.h"

#include "app/MenuButtons.h"
#include "app/SceneFactory.h"
#include "stage/Director.h"
#include "stage/Sprite.h"
#include "stage/ui/Widget.h"
#include "store/GameStone.h"

namespace {

// As on the board: the plus 88 right of the capsule's centre and 5 up; the digits end 8 short of
// the capsule's right edge, 2 above its centre (GameStone draws 173 right and 25 up of its holder).
constexpr stage::Vec2 kPlusAt{88, 5};
constexpr stage::Vec2 kCounterHolderAt{-98, -23};

}  // namespace

stage::Ptr<GemPanel> GemPanel::create() {
    return stage::createWith<GemPanel>();
}

bool GemPanel::init() {
    auto capsule = stage::Sprite::create("pop/images/m.png");
    if (!capsule) return false;
    addChild(capsule);

    auto holder = stage::Node::create();
    holder->setPosition(kCounterHolderAt);
    if (auto counter = GameStone::create()) {
        holder->addChild(counter);
        counter->ShowStone();
    }
    addChild(holder);

    if (auto plus = stage::ui::Button::create("pop/images/j.png")) {
        plus->setName(kPlusName);
        plus->setPosition(kPlusAt);
        plus->addTouchEventListener([](stage::Ref* sender, stage::ui::TouchEventType type) {
            if (!releasedButtonTag(sender, type)) return;
            SceneFactory::openLayer(stage::Director::getInstance()->getRunningScene(), LayerTag::Shop);
        });
        addChild(plus, 1);
    }
    return true;
}
