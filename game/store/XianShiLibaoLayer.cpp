#include "store/XianShiLibaoLayer.h"

#include "app/DialogFlow.h"
#include "profile/ProductGoods.h"
#include "state/GameData.h"

stage::Ptr<XianShiLibaoLayer> XianShiLibaoLayer::create() {
    return stage::createWith<XianShiLibaoLayer>();
}

bool XianShiLibaoLayer::init() {
    return loadLayout("LB_xianshi.csb");
}

void XianShiLibaoLayer::clickPay() {
    // The pack stays until the answer, so that a success is granted before the board comes back.
    requestPay(codeOf(ProductId::LimitedTime));
}

bool XianShiLibaoLayer::clickClose() {
    backToBoard();
    return true;
}

void XianShiLibaoLayer::EndReward() {
    backToBoard();
}

void XianShiLibaoLayer::onEnter() {
    BaseLibaoLayer::onEnter();
    openedInPlay_ = GameData::isCanBuyXianShi && !GameData::isDie;
}

bool XianShiLibaoLayer::gameEndedUnderPack() const {
    // A classic level that ends forbids the board's pack; a treasure game ends on its clock.
    return openedInPlay_ && (!GameData::isCanBuyXianShi || (GameData::mode == 2 && GameData::isDie));
}

void XianShiLibaoLayer::backToBoard() {
    // The verdict of a game that ended under the pack stays in front: a fresh board would be free.
    if (gameEndedUnderPack()) {
        removeFromParent();
        return;
    }
    // A level still in play resumes with its blocks; a finished one deals the next board.
    GameData::isPlayToMoney = GameData::isCanBuyXianShi;
    dialogflow::startBoard();
}
