#pragma once
// Makes the menu scenes and the dialogs by number, from tables of makers. The screens stand on the
// floors above this one, so main/ fills the tables at start-up.

#include "app/BaseLayer.h"
#include "app/BaseScene.h"
#include "app/SceneTag.h"

class SceneFactory {
  public:
    using SceneMaker = stage::Ptr<BaseScene> (*)();
    using LayerMaker = stage::Ptr<BaseLayer> (*)();

    SceneFactory() = delete;
    // Sets the maker of a scene, replacing the one set before.
    static void setSceneMaker(SceneTag tag, SceneMaker maker);
    // Sets the maker of a dialog, replacing the one set before.
    static void setLayerMaker(LayerTag tag, LayerMaker maker);

    // Makes the scene for tag, initialised; null (with a log line) for a number that names no scene.
    static stage::Ptr<BaseScene> createScene(SceneTag tag);
    // Makes the dialog for tag, initialised; null (with a log line) for a number that names no dialog.
    static stage::Ptr<BaseLayer> createLayer(LayerTag tag);
    // Makes the dialog for tag and adds it to parent at z; every dialog of the game opens here. Returns
    // the dialog, or null (with a log line) when there is no parent or the dialog cannot be made.
    static stage::Node* openLayer(stage::Node* parent, LayerTag tag, int z = 0);
};
