/*
 * Supplies only the layout and the product; closing and the follow-up to a payment keep the base's
 * default behaviour.
 */
#include "store/DaLibaoLayer.h"

#include "profile/ProductGoods.h"

stage::Ptr<DaLibaoLayer> DaLibaoLayer::create() {
    return stage::createWith<DaLibaoLayer>();
}

bool DaLibaoLayer::init() {
    return loadLayout("LB_da.csb");
}

void DaLibaoLayer::clickPay() {
    requestPay(codeOf(ProductId::BigPack));
}
