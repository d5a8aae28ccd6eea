/*
 * Adapts the wheel of TurntableSystem to the treasure mode: entering refills the clock to 60, a
 * spin is always allowed, and closing or claiming leads to the choice scene.
 */
#include "rewards/DuobaoTurntableSystem.h"

#include "app/SceneFactory.h"
#include "app/SoundManager.h"
#include "stage/Director.h"
#include "state/GameData.h"

namespace {

constexpr int kFullTreasureClock = 60;

}  // namespace

stage::Ptr<DuobaoTurntableSystem> DuobaoTurntableSystem::create() {
    return stage::createWith<DuobaoTurntableSystem>();
}

void DuobaoTurntableSystem::onEnter() {
    GameData::timeValue = kFullTreasureClock;
    TurntableSystem::onEnter();
}

void DuobaoTurntableSystem::ClickClose(stage::Ref*) {
    // Keeps this object alive until the method ends, as replacing the scene may release it before
    // createDaLiBao() has run.
    stage::Ptr<DuobaoTurntableSystem> keep(this);
    SoundManager::getInstance()->playButtonClickEffect();
    stopSteps();
    clickGetReward();
    createDaLiBao();
}

bool DuobaoTurntableSystem::isCanPlay() {
    return true;
}

void DuobaoTurntableSystem::clickGetReward() {
    if (auto scene = SceneFactory::createScene(SceneTag::Choose))
        stage::Director::getInstance()->replaceScene(scene);
}
