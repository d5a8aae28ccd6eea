/*
 * Fills in the steps of BaseLibaoLayer for a single pack: the layout, a pulse on the close button,
 * the product to ask for and the call that follows a purchase.
 */
#include "store/ShouChongLibaoLayer.h"

#include "app/MenuPulse.h"
#include "profile/ProductGoods.h"
#include "store/OneTimePack.h"

stage::Ptr<ShouChongLibaoLayer> ShouChongLibaoLayer::create() {
    return stage::createWith<ShouChongLibaoLayer>();
}

bool ShouChongLibaoLayer::init() {
    return loadLayout("LB_shouchong.csb");
}

// A layout without the close button simply gets no pulse.
void ShouChongLibaoLayer::onEnter() {
    BaseLibaoLayer::onEnter();
    if (auto* close = rootNode->getChildByName(getCloseButtonName())) {
        close->stopAllActions();  // one pulse, however often the dialog enters the stage
        close->runAction(makeMenuPulse());
    }
}

void ShouChongLibaoLayer::clickPay() {
    requestPay(codeOf(ProductId::FirstPurchase));
}

void ShouChongLibaoLayer::SendReward() {
    showOneTimePackBought(this);
}
