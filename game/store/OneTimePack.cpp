#include "store/OneTimePack.h"

#include "app/ChooseScene.h"
#include "stage/UserDefault.h"

void rememberOneTimePack(stage::Node* dialog, const char* boughtKey) {
    auto* settings = stage::UserDefault::getInstance();
    settings->setBoolForKey(boughtKey, true);
    settings->flush();
    if (auto* choose = dynamic_cast<ChooseScene*>(dialog->getParent())) choose->UpdateShow();
}
