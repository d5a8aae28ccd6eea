#include "store/OneTimePack.h"

#include "main/ChooseScene.h"

void showOneTimePackBought(stage::Node* dialog) {
    if (auto* choose = dynamic_cast<ChooseScene*>(dialog->getParent())) choose->UpdateShow();
}
