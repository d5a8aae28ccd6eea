#include "store/XianShiLibaoLayer.h"

#include "board/GameData.h"
#include "dialogs/DialogFlow.h"
#include "profile/UserData.h"

namespace {

constexpr int kProductCode = 2;
constexpr int kGems = 180;

}  // namespace

stage::Ptr<XianShiLibaoLayer> XianShiLibaoLayer::create() {
    return stage::createWith<XianShiLibaoLayer>();
}

bool XianShiLibaoLayer::init() {
    return loadLayout("LB_xianshi.csb");
}

void XianShiLibaoLayer::clickPay() {
    // The pack stays until the answer, so that a success is granted before the board comes back.
    requestPay(kProductCode);
}

bool XianShiLibaoLayer::clickClose() {
    backToBoard();
    return true;
}

void XianShiLibaoLayer::SendReward() {
    UserData::getInstance()->addUserStone(kGems);
}

void XianShiLibaoLayer::EndReward() {
    backToBoard();
}

void XianShiLibaoLayer::backToBoard() {
    // A level still in play resumes with its blocks; a finished one deals the next board.
    GameData::isPlayToMoney = GameData::isCanBuyXianShi;
    dialogflow::startBoard();
}
