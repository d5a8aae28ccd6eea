#include "board/BlockTap.h"

#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "stage/Log.h"
#include "state/GameData.h"
#include "state/Pop.h"

namespace {
// The colour picker opens this far above the picked block.
constexpr float kPickerLift = 40;
}  // namespace

void tapBlock(Pop& block) {
    HelloWorld* board = HelloWorld::getInstance();
    if (board) board->removeOneClickScore();
    stage::debug("%d", block.getTag());
    if (GameData::is_remove || !GameData::isCanComplet) return;

    GameData* data = GameData::getInstance();
    if (GameData::skillID == 2) {
        if (data->get_ClickPop_size() != 0) return;
        data->add_onePop_ofClickPop(&block);
        if (board) board->add_changeColorSelect(block.getPosition() + stage::Vec2(0, kPickerLift));
        return;
    }
    if (block.getISClicked()) {
        stage::debug("remove clicked");
        GameData::is_remove = true;
        return;
    }
    stage::debug("show all clicked ");
    Logic* logic = Logic::getInstance();
    logic->changeColor_ofClickPop();
    data->remove_allPop_ofClickPop();
    data->add_onePop_ofClickPop(&block);
    logic->add_click_pop();
}
