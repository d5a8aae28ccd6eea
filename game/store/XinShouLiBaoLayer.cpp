#include "store/XinShouLiBaoLayer.h"

#include "store/OneTimePack.h"

namespace {

constexpr int kProductCode = 1;

}  // namespace

stage::Ptr<XinShouLiBaoLayer> XinShouLiBaoLayer::create() {
    return stage::createWith<XinShouLiBaoLayer>();
}

bool XinShouLiBaoLayer::init() {
    return loadLayout("LB_xinshou.csb");
}

void XinShouLiBaoLayer::clickPay() {
    requestPay(kProductCode);
}

void XinShouLiBaoLayer::SendReward() {
    showOneTimePackBought(this);
}
