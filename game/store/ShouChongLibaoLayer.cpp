#include "store/ShouChongLibaoLayer.h"

#include "app/MenuPulse.h"
#include "store/OneTimePack.h"

namespace {

constexpr int kProductCode = 0;

}  // namespace

stage::Ptr<ShouChongLibaoLayer> ShouChongLibaoLayer::create() {
    return stage::createWith<ShouChongLibaoLayer>();
}

bool ShouChongLibaoLayer::init() {
    return loadLayout("LB_shouchong.csb");
}

void ShouChongLibaoLayer::onEnter() {
    BaseLibaoLayer::onEnter();
    if (auto* close = rootNode->getChildByName(getCloseButtonName())) {
        close->stopAllActions();  // one pulse, however often the dialog enters the stage
        close->runAction(makeMenuPulse());
    }
}

void ShouChongLibaoLayer::clickPay() {
    requestPay(kProductCode);
}

void ShouChongLibaoLayer::SendReward() {
    showOneTimePackBought(this);
}
