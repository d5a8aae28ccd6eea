#include "app/BaseScene.h"

#include "app/SceneFactory.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "store/SDKManager.h"

namespace {
constexpr int kValuePackZOrder = 12;
constexpr const char* kValuePackName = "ValuePack";
}  // namespace

stage::Ptr<BaseScene> BaseScene::create() {
    return stage::createWith<BaseScene>();
}

bool BaseScene::init() {
    keyboardListener = stage::EventListenerKeyboard::create();
    keyboardListener->onKeyReleased = [this](int keyCode, stage::Event* event) {
        onKeyReleased(keyCode, event);
    };
    stage::Director::getInstance()->eventDispatcher().addEventListenerWithSceneGraphPriority(keyboardListener,
                                                                                             this);
    return stage::Scene::init();
}

BaseScene::~BaseScene() {
    auto* director = stage::Director::getInstance();
    if (keyboardListener && director) director->eventDispatcher().removeEventListener(keyboardListener.get());
}

void BaseScene::onKeyReleased(int keyCode, stage::Event*) {
    if (keyCode != stage::KEY_BACK) return;
    // A dialog waiting for its payment's answer keeps the back key from opening or quitting anything.
    if (SDKManager::getInstance()->isDialogWaiting()) {
        stage::debug("back key ignored: a payment is waiting for its answer");
        return;
    }
    if (UserData::getInstance()->getIsBuyChaozi()) {
        SDKManager::getInstance()->EndGame();
        return;
    }
    // The back key closes the offer it opened rather than stacking a second copy to be bought twice.
    if (auto* open = getChildByName(kValuePackName)) {
        open->removeFromParent();
        return;
    }
    if (auto* pack = SceneFactory::openLayer(this, LayerTag::ChaoZhiLibao, kValuePackZOrder))
        pack->setName(kValuePackName);
}
