#include "store/DaLibaoLayer.h"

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
