/*
 * Turns a tap into a change of the shared GameData state: it edits the selection, hands the block
 * to an armed prop, or sets is_remove, which the board's periodic step then works off.
 */
#include "board/BlockTap.h"

#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "board/PropActions.h"
#include "stage/Log.h"
#include "state/GameData.h"
#include "state/Pop.h"

void tapBlock(Pop& block) {
    HelloWorld* board = HelloWorld::getInstance();
    if (board) board->removeOneClickScore();
    stage::debug("%d", block.getTag());
    if (GameData::is_remove || !GameData::isCanComplet) return;

    if (const PropAction* action = findPropAction(GameData::skillID); action && action->onTap) {
        action->onTap(board, block);
        return;
    }
    if (block.getISClicked()) {
        stage::debug("remove clicked");
        GameData::is_remove = true;
        return;
    }
    stage::debug("show all clicked ");
    Logic* logic = Logic::getInstance();
    // Handles the old selection while it is still listed; the next call empties that list.
    logic->changeColor_ofClickPop();
    GameData* data = GameData::getInstance();
    data->remove_allPop_ofClickPop();
    data->add_onePop_ofClickPop(&block);
    logic->add_click_pop();
}
