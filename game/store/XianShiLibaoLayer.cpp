#include "store/XianShiLibaoLayer.h"

#include "app/BaseScene.h"
#include "board/GameData.h"
#include "board/HelloWorld.h"
#include "profile/UserData.h"
#include "stage/Director.h"

namespace {

constexpr int kProductCode = 2;
constexpr int kGems = 180;

// A new board scene: the board layer's own createScene once it has one, else the same by hand.
template <class Board = HelloWorld>
stage::Ptr<stage::Scene> newBoardScene() {
    if constexpr (requires { Board::createScene(); }) {
        return Board::createScene();
    } else {
        auto scene = BaseScene::create();
        if (auto board = Board::create()) scene->addChild(board);
        return scene;
    }
}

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
    if (auto scene = newBoardScene()) stage::Director::getInstance()->replaceScene(scene);
}
