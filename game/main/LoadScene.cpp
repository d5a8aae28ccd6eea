/*
 * Shows the title layout and passes a released start button to GameControl, which replaces the
 * scene. init loads the layout into rootNode, and onEnter attaches it and wires the button, so
 * init must succeed first.
 */
#include "main/LoadScene.h"

#include "app/MenuButtons.h"
#include "app/MenuPulse.h"
#include "app/SoundManager.h"
#include "main/GameControl.h"
#include "profile/UserData.h"
#include "stage/ui/Layout.h"

stage::Ptr<LoadScene> LoadScene::create() {
    return stage::createWith<LoadScene>();
}

bool LoadScene::init() {
    rootNode = stage::ui::LayoutLoader::load("LoadScene.csb");
    if (!rootNode) return false;
    // The profile must exist before the mode choice's daily check writes "LastLoadDay".
    UserData::getInstance();
    return BaseScene::init();
}

void LoadScene::onEnter() {
    BaseScene::onEnter();
    // A second entry finds the layout already attached; adding a node that has a parent would be
    // an error.
    if (!rootNode->getParent()) addChild(rootNode);
    auto* start = bindMenuButton(
        rootNode.get(), "Button_start", stage::Node::INVALID_TAG,
        [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); });
    // A layout without the button still shows, with nothing to pulse.
    if (start) start->runAction(makeMenuPulse());
    SoundManager::playMusic(SoundManager::kMenuMusic, true);
}

void LoadScene::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (releasedButtonTag(sender, type))
        GameControl::getInstance()->dispatchCliKButton(ClikTag::GameStart, this);
}
