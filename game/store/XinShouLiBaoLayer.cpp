/*
 * Loads the pack's layout, requests payment for the newcomer product and passes the pack to the
 * shared one-time pack code afterwards.
 */
#include "store/XinShouLiBaoLayer.h"

#include "profile/ProductGoods.h"
#include "store/OneTimePack.h"

stage::Ptr<XinShouLiBaoLayer> XinShouLiBaoLayer::create() {
    return stage::createWith<XinShouLiBaoLayer>();
}

bool XinShouLiBaoLayer::init() {
    return loadLayout("LB_xinshou.csb");
}

void XinShouLiBaoLayer::clickPay() {
    requestPay(codeOf(ProductId::Newcomer));
}

void XinShouLiBaoLayer::SendReward() {
    showOneTimePackBought(this);
}
