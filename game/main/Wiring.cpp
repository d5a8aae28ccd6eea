/*
 * Connects code that knows only tags and hooks to the concrete scenes, dialogs and controllers.
 * Two tables pair each tag with a maker function, and wireGame hands them to SceneFactory, then
 * installs the dialog moves, the back key, the exit save and the tap rule. Nothing is created
 * while wiring: the makers and hooks run later, when a tag is opened or an event arrives. Wiring
 * therefore has to come before the first scene or dialog is requested by tag.
 */
#include "main/Wiring.h"

#include "app/DialogFlow.h"
#include "app/SceneFactory.h"
#include "board/BlockTap.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "dialogs/AccountCommonFail.h"
#include "dialogs/AccountCommonGoOn.h"
#include "dialogs/AccountCommonOuShu.h"
#include "dialogs/AccountDuoBaoFail.h"
#include "dialogs/AccountDuoBaoGoOn.h"
#include "dialogs/StopLayer.h"
#include "dialogs/TreasureWinLayer.h"
#include "main/ChooseScene.h"
#include "main/GameControl.h"
#include "main/LoadScene.h"
#include "profile/UserData.h"
#include "rewards/DuobaoTurntableSystem.h"
#include "rewards/MarkLayer.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "state/Pop.h"
#include "store/AccountCommonGoOnXSLB.h"
#include "store/ChaoZhiLibaoLayer.h"
#include "store/ChooseceneXSLB.h"
#include "store/DaLibaoLayer.h"
#include "store/SDKManager.h"
#include "store/ShopLayer.h"
#include "store/ShouChongLibaoLayer.h"
#include "store/XianShiLibaoLayer.h"
#include "store/XinShouLiBaoLayer.h"

namespace {

// Children of the same scene with a lower z-order are drawn beneath the pack.
constexpr int kValuePackZOrder = 12;

// Adapts a scene's own create, which returns a pointer to its concrete class, to the one signature
// the factory stores. A null from create passes through unchanged.
template <class T>
stage::Ptr<BaseScene> makeScene() {
    return T::create();
}

// The same adaptation for dialogs. A class listed in kLayers needs a static create that can be
// called without arguments.
template <class T>
stage::Ptr<BaseLayer> makeLayer() {
    return T::create();
}

// The maker is built from a plain function, which lets the table be a compile-time constant.
struct SceneRow {
    SceneTag tag;
    SceneFactory::SceneMaker make;
};

struct LayerRow {
    LayerTag tag;
    SceneFactory::LayerMaker make;
};

constexpr SceneRow kScenes[] = {
    {SceneTag::Load, makeScene<LoadScene>},
    {SceneTag::Choose, makeScene<ChooseScene>},
};

// wireGame registers just what is listed, so a new dialog opened by tag needs its row here as well
// as its LayerTag value.
constexpr LayerRow kLayers[] = {
    {LayerTag::ChaoZhiLibao, makeLayer<ChaoZhiLibaoLayer>},
    {LayerTag::DaLibao, makeLayer<DaLibaoLayer>},
    {LayerTag::Mark, makeLayer<MarkLayer>},
    {LayerTag::Shop, makeLayer<ShopLayer>},
    {LayerTag::Stop, makeLayer<StopLayer>},
    {LayerTag::ShouChongLibao, makeLayer<ShouChongLibaoLayer>},
    {LayerTag::XianShiLibao, makeLayer<XianShiLibaoLayer>},
    {LayerTag::XinShouLibao, makeLayer<XinShouLiBaoLayer>},
    {LayerTag::AccountCommonFail, makeLayer<AccountCommonFail>},
    {LayerTag::AccountCommonGoOn, makeLayer<AccountCommonGoOn>},
    {LayerTag::AccountCommonOuShu, makeLayer<AccountCommonOuShu>},
    {LayerTag::AccountDuoBaoFail, makeLayer<AccountDuoBaoFail>},
    {LayerTag::TreasureWin, makeLayer<TreasureWinLayer>},
    {LayerTag::AccountDuoBaoGoOn, makeLayer<AccountDuoBaoGoOn>},
    {LayerTag::DuobaoTurntable, makeLayer<DuobaoTurntableSystem>},
    {LayerTag::ChooseceneXSLB, makeLayer<ChooseceneXSLB>},
    {LayerTag::AccountCommonGoOnXSLB, makeLayer<AccountCommonGoOnXSLB>},
};

// When the board scene cannot be made, the running scene stays as it is.
void startBoard() {
    if (auto scene = HelloWorld::createScene()) stage::Director::getInstance()->replaceScene(scene);
}

// The back key opens the value pack, or asks to quit once it is owned.
void backKey(BaseScene& scene) {
    // A dialog waiting for its payment's answer keeps the back key from opening or quitting anything.
    if (SDKManager::getInstance()->isDialogWaiting()) {
        stage::debug("back key ignored: a payment is waiting for its answer");
        return;
    }
    // Returning after EndGame keeps the pack from opening on top of the quit request.
    if (UserData::getInstance()->getIsBuyChaozi()) {
        SDKManager::getInstance()->EndGame();
        return;
    }
    // No check for a pack already open: each press adds one more, as on the phone.
    SceneFactory::openLayer(&scene, LayerTag::ChaoZhiLibao, kValuePackZOrder);
}

// Leaving from a board keeps what its power button keeps: the level, the sound settings and the best
// score.
void saveForExit() {
    // The board can exist without being on stage; it then counts as no board, and Logic saves the
    // game data instead.
    if (auto* board = HelloWorld::getInstance(); board && board->isRunning())
        board->saveForLeaving();
    else
        Logic::getInstance()->saveGameData();
}

}  // namespace

void wireGame() {
    for (const auto& row : kScenes) SceneFactory::setSceneMaker(row.tag, row.make);
    for (const auto& row : kLayers) SceneFactory::setLayerMaker(row.tag, row.make);
    // The five moves are filled in before install receives them together, so no dialog sees a
    // partly filled set.
    dialogflow::Moves moves;
    moves.startBoard = startBoard;
    // The controller is looked up when the move runs, not here, so wiring does not create it and
    // no pointer to it is kept.
    moves.startClassic = [](stage::Node* sender) {
        GameControl::getInstance()->ClikStarJinDianMoshi(sender);
    };
    moves.startTreasure = [](stage::Node* sender) {
        GameControl::getInstance()->ClikStarDuoBaoMoshi(sender);
    };
    moves.resumePaused = [](stage::Node* dialog) { GameControl::getInstance()->PauseClikContinue(dialog); };
    moves.leavePaused = [](stage::Node* dialog) { GameControl::getInstance()->PauseClikLeave(dialog); };
    dialogflow::install(moves);
    BaseScene::setBackKeyAction(backKey);
    SDKManager::setExitSave(saveForExit);
    Pop::setTapRule(tapBlock);
}
