/*
 * Runs one shared action when the back key is released on any scene. init ties a keyboard listener
 * to the scene, and the action sits in a function-local static, so one setBackKeyAction call
 * covers scenes made before and after it.
 */
#include "app/BaseScene.h"

#include "stage/Director.h"

namespace {

BaseScene::BackKeyAction& backKeyAction() {
    static BaseScene::BackKeyAction action = nullptr;
    return action;
}

}  // namespace

void BaseScene::setBackKeyAction(BackKeyAction action) {
    backKeyAction() = action;
}

stage::Ptr<BaseScene> BaseScene::create() {
    return stage::createWith<BaseScene>();
}

bool BaseScene::init() {
    keyboardListener = stage::EventListenerKeyboard::create();
    // The lambda holds a bare this, so the listener must not outlive the scene; the destructor
    // removes it.
    keyboardListener->onKeyReleased = [this](int keyCode, stage::Event* event) {
        onKeyReleased(keyCode, event);
    };
    stage::Director::getInstance()->eventDispatcher().addEventListenerWithSceneGraphPriority(keyboardListener,
                                                                                             this);
    return stage::Scene::init();
}

BaseScene::~BaseScene() {
    auto* director = stage::Director::getInstance();
    // keyboardListener is null when init never ran, and the director can be gone at process exit.
    if (keyboardListener && director) director->eventDispatcher().removeEventListener(keyboardListener.get());
}

void BaseScene::onKeyReleased(int keyCode, stage::Event*) {
    if (keyCode != stage::KEY_BACK) return;
    if (auto action = backKeyAction()) action(*this);
}
