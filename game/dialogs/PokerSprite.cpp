/*
 * Flips a card with two orbits run one after the other, each for half the duration. A single
 * sequence on the back drives both faces, so the front cannot start before the back is edge-on and
 * hidden.
 */
#include "dialogs/PokerSprite.h"

#include "stage/Action.h"
#include "stage/Log.h"

namespace {

// The turn about the vertical axis: a quarter turn per face.
constexpr float kRadius = 1;
constexpr float kQuarterTurn = -90;

// Starts at fromAngleZ and adds -90 degrees: from 0 it ends edge-on at -90, from 90 it ends flat
// at 0.
stage::Ptr<stage::OrbitCamera> quarterTurn(float duration, float fromAngleZ) {
    return stage::OrbitCamera::create(duration, kRadius, 0, fromAngleZ, kQuarterTurn, 0, 0);
}

}  // namespace

stage::Ptr<PokerSprite> PokerSprite::create(const stage::Ptr<stage::Sprite>& front,
                                            const stage::Ptr<stage::Sprite>& back) {
    return stage::createWith<PokerSprite>(front, back);
}

stage::Ptr<PokerSprite> PokerSprite::create(const std::string& frontFile, const std::string& backFile) {
    return create(stage::Sprite::create(frontFile), stage::Sprite::create(backFile));
}

bool PokerSprite::init(const stage::Ptr<stage::Sprite>& front, const stage::Ptr<stage::Sprite>& back) {
    // The file-name overload passes its sprites on unchecked, so an image that failed to load is
    // caught here.
    if (!front || !back || !stage::Sprite::init()) return false;
    front_ = front;
    back_ = back;
    const auto size = back_->getContentSize();
    setContentSize(size);
    const stage::Vec2 centre{size.width / 2, size.height / 2};
    back_->setPosition(centre);
    front_->setPosition(centre);
    front_->setVisible(false);
    addChild(back_);
    addChild(front_);
    return true;
}

void PokerSprite::open(float duration) {
    if (!front_ || !back_) {
        stage::log("%s", kNoFacesError);
        return;
    }
    // A call during a turn starts over; without this the old sequence would go on moving the same
    // faces.
    back_->stopAllActions();
    front_->stopAllActions();
    auto turnAway = quarterTurn(duration / 2, 0);
    auto turnIn = quarterTurn(duration / 2, -kQuarterTurn);
    front_->setVisible(false);
    // Show comes first because a finished turn leaves the back hidden. With a duration of 0.4, the
    // faces change over at 0.2.
    back_->runAction(stage::Sequence::create({
        stage::Show::create(),
        turnAway,
        stage::Hide::create(),
        stage::TargetedAction::create(front_.get(), stage::Sequence::create({stage::Show::create(), turnIn})),
    }));
}

void PokerSprite::ShowSelect(const stage::Ptr<stage::Sprite>& mark) {
    if (!mark || !front_) return;
    const auto size = front_->getContentSize();
    // Measured in the front's own space, since the mark becomes its child and turns and hides with
    // it.
    mark->setPosition({size.width / 2, size.height / 2});
    front_->addChild(mark);
}
