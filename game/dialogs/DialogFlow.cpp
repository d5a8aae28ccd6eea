/*
 * Swaps the director's scene or stacks a dialog on a node. A factory that returns null changes
 * nothing: the running scene stays.
 */
#include "dialogs/DialogFlow.h"

#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "stage/Director.h"
#include "stage/Log.h"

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

stage::Node* openDialog(stage::Node* parent, LayerTag tag, int z) {
    if (!parent) {
        stage::log("dialog %d has nowhere to open", static_cast<int>(tag));
        return nullptr;
    }
    auto dialog = SceneFactory::createLayer(tag);
    if (!dialog) return nullptr;
    parent->addChild(dialog, z);
    // The parent's child list now keeps the dialog alive, so this raw pointer holds only while it
    // stays attached.
    return dialog.get();
}

}  // namespace dialogflow
