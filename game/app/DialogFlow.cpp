#include "app/DialogFlow.h"

#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "stage/Director.h"

namespace dialogflow {

namespace {

void replaceWith(const stage::Ptr<stage::Scene>& scene) {
    if (scene) stage::Director::getInstance()->replaceScene(scene);
}

}  // namespace

void startBoard() {
    replaceWith(HelloWorld::createScene());
}

void goToModeChoice() {
    replaceWith(SceneFactory::createScene(SceneTag::Choose));
}

}  // namespace dialogflow
