#include "dialogs/TreasureWinLayer.h"

#include <string>

#include "app/SceneFactory.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "stage/ui/Layout.h"
#include "state/GameData.h"

namespace {

constexpr const char* kLayout = "TG_DBwin.csb";
// The wheel takes the banner's place on the board.
constexpr int kWheelZ = 2;
// The score's gold digits on the SCORE plate: centred 160 from its left edge, 18 up (as on the board).
constexpr stage::Vec2 kDigitsCentre{160, 18};
constexpr float kDigitGap = 2;

}  // namespace

stage::Ptr<TreasureWinLayer> TreasureWinLayer::create() {
    return stage::createWith<TreasureWinLayer>();
}

bool TreasureWinLayer::init() {
    if (!loadLayout(kLayout)) return false;
    score_ = GameData::score;
    auto* plate = rootNode->getChildByName("K_score");
    if (!plate) {
        stage::log("TreasureWinLayer: %s has no K_score, the score is not shown", kLayout);
        return true;
    }
    const std::string digits = std::to_string(score_ < 0 ? 0 : score_);
    const int n = static_cast<int>(digits.size());
    for (int k = 0; k < n; ++k) {
        auto digit = stage::Sprite::create(std::string("pop/images/c") + digits[k] + ".png");
        if (!digit) continue;
        const float w = digit->getContentSize().width;
        digit->setPosition(kDigitsCentre.x + (k - (n - 1) * 0.5f) * (w + kDigitGap), kDigitsCentre.y);
        plate->addChild(digit);
    }
    return true;
}

void TreasureWinLayer::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    if (auto timeline = stage::ui::LayoutLoader::loadTimeline(kLayout)) {
        rootNode->runAction(timeline);
        timeline->gotoFrameAndPlay(0, timeline->getDuration(), false);
    }
    shownFor_ = 0;
    schedule(
        [this](float dt) {
            shownFor_ += dt;
            if (shownFor_ >= kShowSeconds) openWheel();
        },
        0, "countdown");
    // The shield claims every touch; a tap once the banner has landed goes straight on.
    if (auto* blocker = touchBlocker()) {
        blocker->onTouchEnded = [this](stage::Touch*, stage::Event*) {
            if (shownFor_ >= kSkippableAfter) openWheel();
        };
    }
}

void TreasureWinLayer::openWheel() {
    if (!beginLeaving()) return;
    unschedule("countdown");
    stage::Ptr<TreasureWinLayer> self(this);  // kept until the hand-over is done
    SceneFactory::openLayer(getParent(), LayerTag::DuobaoTurntable, kWheelZ);
    removeFromParent(true);
}
