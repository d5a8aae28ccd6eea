// Burst particles: three per removed block, each on its own parabola, shrinking until it burns out.

#include "board/HelloWorld.h"
#include "stage/Random.h"
#include "state/Effect.h"
#include "state/GameData.h"

void HelloWorld::addEffectRomve(stage::Vec2 p, int count, int colour) {
    auto* data = GameData::getInstance();
    for (int i = 0; i < count; ++i) {
        auto effect = Effect::create(colour);
        if (!effect) continue;
        effect->setPosition(p);
        addChild(effect, 1);
        effect->setSpeedX(stage::random(-30, 30));
        effect->setSpeedY(stage::random(30, 90));
        effect->setG(stage::random(3, 9));
        effect->setIndex(1);
        data->addOneEffectToAllEffect(effect.get());
    }
}

void HelloWorld::moveEffectAll(float) {
    auto* data = GameData::getInstance();
    for (const auto& effect : data->getAllEffect()) {
        const int index = effect->getIndex();
        const double x = effect->getPositionX() + effect->getSpeedX();
        // Velocity minus the gravity's share of this step: the sum over t steps is g·t²/2.
        const double y =
            effect->getPositionY() + effect->getSpeedY() - effect->getG() * (2.0 * index - 1) / 2;
        effect->setIndex(index + 1);
        effect->setPosition(static_cast<float>(x), static_cast<float>(y));
        effect->setScale(effect->getScale() * 0.9f);
        effect->setLiveValue(effect->getGetLiveValue() - 1);
        if (effect->getGetLiveValue() < 0) {
            data->removeOneOfAllEffect(effect.get());
            // A particle from an earlier board has left the screen with it; only its life counts on.
            if (effect->getParent()) effect->removeFromParent();
        }
    }
}
