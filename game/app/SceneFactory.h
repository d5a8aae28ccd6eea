#pragma once
// Makes the menu scenes and the dialogs by number.

#include "app/BaseLayer.h"
#include "app/BaseScene.h"
#include "app/SceneTag.h"

class SceneFactory {
  public:
    SceneFactory() = delete;
    // Makes the scene for tag, initialised; null for a number that names no scene.
    static stage::Ptr<BaseScene> createScene(SceneTag tag);
    // Makes the dialog for tag, initialised; null (with a log line) for a number that names no dialog.
    static stage::Ptr<BaseLayer> createLayer(LayerTag tag);
    // Makes the dialog for tag and adds it to parent at z; every dialog of the game opens here. Returns
    // the dialog, or null (with a log line) when there is no parent or the dialog cannot be made.
    static stage::Node* openLayer(stage::Node* parent, LayerTag tag, int z = 0);
};
