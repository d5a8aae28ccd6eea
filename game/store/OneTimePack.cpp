/*
 * Reaches the scene through the dialog's parent, so it must run before the dialog is removed.
 */
#include "store/OneTimePack.h"

#include "app/BaseScene.h"

void showOneTimePackBought(stage::Node* dialog) {
    if (auto* scene = dynamic_cast<BaseScene*>(dialog->getParent())) scene->UpdateShow();
}
