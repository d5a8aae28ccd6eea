/*
 * Maps a prop id to the functions that carry out its effect on the board. A constant table holds
 * one row per prop, and a compile-time check ties its order to kPropTable, so that findPropAction
 * can use the index from propIndex directly.
 */
#include "board/PropActions.h"

#include <iterator>

#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "profile/PropTable.h"
#include "state/GameData.h"
#include "state/Pop.h"

namespace {

// The colour picker opens this far above the picked block.
constexpr float kPickerLift = 40;

// The single recolour picks the tapped block and opens the colour picker above it.
void pickBlock(HelloWorld* board, Pop& block) {
    GameData* data = GameData::getInstance();
    // While a block is already picked, further taps are ignored, so the picker serves one block at
    // a time.
    if (data->get_ClickPop_size() != 0) return;
    data->add_onePop_ofClickPop(&block);
    if (board) board->add_changeColorSelect(block.getPosition() + stage::Vec2(0, kPickerLift));
}

constexpr PropAction kPropActions[] = {
    {prop::Bomb, nullptr, [](Logic& rules) { rules.growSquare(); }, nullptr,
     [](HelloWorld& board) { board.settleBomb(); }},
    {prop::OneColour, pickBlock, nullptr, nullptr, nullptr},
    {prop::AllColour, nullptr, nullptr,
     [](HelloWorld& board) {
         board.applyBoardRecolour();
         return true;
     },
     nullptr},
};

constexpr bool followsThePropTable() {
    // The sizes are compared first, so that the loop cannot index past the end of the shorter
    // table.
    if (std::size(kPropActions) != std::size(kPropTable)) return false;
    for (std::size_t i = 0; i < std::size(kPropTable); ++i)
        if (kPropActions[i].id != kPropTable[i].id) return false;
    return true;
}
static_assert(followsThePropTable(), "every prop of the prop table needs its action, in the table's order");

}  // namespace

const PropAction* findPropAction(int id) {
    const int i = propIndex(id);
    return i < 0 ? nullptr : &kPropActions[i];
}
