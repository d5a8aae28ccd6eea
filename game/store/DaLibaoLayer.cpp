#include "store/DaLibaoLayer.h"

#include "profile/UserData.h"

namespace {

constexpr int kProductCode = 9;

}  // namespace

stage::Ptr<DaLibaoLayer> DaLibaoLayer::create() {
    return stage::createWith<DaLibaoLayer>();
}

bool DaLibaoLayer::init() {
    return loadLayout("LB_da.csb");
}

void DaLibaoLayer::clickPay() {
    requestPay(kProductCode);
}

void DaLibaoLayer::SendReward() {
    auto* profile = UserData::getInstance();
    profile->addBoomPropNum(5);
    profile->addChangeOneColorPropNum(5);
    profile->addChangeAllColorPropNum(5);
    profile->addUserStone(30);
}
