/*
 * Builds one cell of the wheel, a frame with the icon and amount of its box's prize, and hangs it
 * on the background.
 */
#include "rewards/Gzi.h"

#include "rewards/WheelPrizes.h"

namespace {

constexpr int kCellZOrder = 3;
constexpr int kIconZOrder = 4;
constexpr int kAmountZOrder = 5;
// The amount sits this far above the icon's centre.
constexpr float kAmountRise = 45;

}  // namespace

stage::Ptr<Gzi> Gzi::create(stage::Node* background, const Zp_BoxData& data) {
    return stage::createWith<Gzi>(background, data);
}

bool Gzi::init(stage::Node* background, const Zp_BoxData& data) {
    if (!background || !Sprite::init(data.get_xuanzhong() ? kLitFrame : kPlainFrame)) return false;
    setPosition(data.get_point());
    // Cut to whole numbers before halving: a width of 81.6 puts the centre at 40.5.
    const float fw = static_cast<float>(static_cast<int>(getContentSize().width));
    const float fh = static_cast<float>(static_cast<int>(getContentSize().height));
    // A box without a prize, or an image that does not load, only leaves that part out; the cell
    // is still made.
    if (const WheelPrize* prize = wheelPrizeInBox(data.get_boxid())) {
        if (auto icon = stage::Sprite::create(prize->icon)) {
            icon->setPosition(fw / 2, fh / 2);
            addChild(icon, kIconZOrder, kPartTag);
        }
        if (auto amount = stage::Sprite::create(prize->amount)) {
            amount->setPosition(fw / 2, fh / 2 + kAmountRise);
            addChild(amount, kAmountZOrder, kPartTag);
        }
    }
    // The cell adds itself, with its box id as the tag, so the caller must not add it again.
    background->addChild(stage::Ptr<stage::Node>(this), kCellZOrder, data.get_boxid());
    return true;
}
