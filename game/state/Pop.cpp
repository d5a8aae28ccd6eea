#include "state/Pop.h"

#include "stage/Action.h"
#include "stage/AudioEngine.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Log.h"
#include "state/GameData.h"

namespace {

constexpr const char* kHighlightImage = "pop/images/popY.png";
constexpr const char* kHighlightName = "clickP";
constexpr const char* kTapSound = "pop/sound/click.wav";
// Seconds of each half of the highlight's breath.
constexpr float kHighlightBreath = 0.5f;

Pop::TapRule& tapRule() {
    static Pop::TapRule rule = nullptr;
    return rule;
}

}  // namespace

void Pop::setTapRule(TapRule rule) {
    tapRule() = rule;
}

Pop::Pop() = default;

Pop::~Pop() {
    stage::debug("Pop ~Pop ");
}

std::string Pop::imageOfColor(int colour) {
    switch (colour) {
        case 1:
            return "pop/images/blank.png";
        case 2:
            return "pop/images/bluk.png";
        case 3:
            return "pop/images/red.png";
        case 4:
            return "pop/images/yellow.png";
        case 5:
            return "pop/images/zi.png";
        default:
            return "";
    }
}

stage::Ptr<Pop> Pop::create(int colour) {
    stage::Ptr<Pop> pop = stage::makeRef<Pop>();
    pop->color_ = colour;
    pop->clicked_ = false;
    std::string image = imageOfColor(colour);
    if (!image.empty()) pop->Sprite::init(image);
    pop->add_click_event();
    pop->init();
    return pop;
}

bool Pop::init() {
    return true;
}

void Pop::change_color() {
    if (!clicked_) {
        clicked_ = true;
        stage::Ptr<stage::Sprite> highlight = stage::Sprite::create(kHighlightImage);
        if (!highlight) return;
        const stage::Size& size = getContentSize();
        highlight->setPosition(size.width / 2, size.height / 2);
        // A slow breath of the rim makes the group stand out from its neighbours of the same colour.
        highlight->runAction(stage::RepeatForever::create(stage::Sequence::create(
            {stage::FadeTo::create(kHighlightBreath, 185), stage::FadeTo::create(kHighlightBreath, 255)})));
        addChild(highlight, 2, kHighlightName);
        return;
    }
    clicked_ = false;
    std::string image = imageOfColor(color_);
    if (!image.empty()) setTexture(image);
    removeChildByName(kHighlightName, true);
}

void Pop::add_click_event() {
    stage::Director* director = stage::Director::getInstance();
    if (!director) return;
    // A block has exactly one listener: one it still holds is replaced rather than doubled, and one
    // that died with an old board is given back.
    director->eventDispatcher().removeEventListenersForTarget(this);
    stage::Ptr<stage::EventListenerTouchOneByOne> listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The dispatcher keeps the block alive while its handler runs and drops the listener with it.
    listener->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
        return onTouchBegan(touch->getLocation());
    };
    director->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

bool Pop::onTouchBegan(stage::Vec2 location) {
    if (GameData::isDie || GameData::isPause) return false;
    if (!getBoundingBox().containsPoint(location)) return false;
    if (!GameData::isOffMusic) {
        if (stage::AudioEngine* audio = stage::AudioEngine::getInstance())
            audio->playEffect(kTapSound, false, 1.0f, 0.0f, 1.0f);
    }
    stage::debug("onTouchBegan");
    if (auto rule = tapRule()) rule(*this);
    // Never claimed: the touch goes on to whatever lies beneath.
    return false;
}
