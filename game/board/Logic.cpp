/*
 * Turns a tapped block into a selection and supplies the numbers the board scores with. The block
 * list and the selection live in GameData, so the methods here pass their results to each other
 * and to the board through it. The tapped block must be in the selection before add_click_pop
 * runs; that method grows it, by colour or by the armed prop, then drops it or highlights it and
 * has the board show its score.
 */
#include "board/Logic.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "board/HelloWorld.h"
#include "board/PropActions.h"
#include "profile/PropTable.h"
#include "stage/Random.h"
#include "state/BoardTags.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "state/Rules.h"

Logic* Logic::share = nullptr;

namespace {

using Cell = boardtag::Cell;

Cell cellOf(const Pop& pop) {
    return boardtag::cellOf(pop.getTag());
}

bool areSideNeighbours(Cell a, Cell b) {
    return std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1;
}

bool areSquareNeighbours(Cell a, Cell b) {
    int dr = std::abs(a.row - b.row), dc = std::abs(a.col - b.col);
    return std::max(dr, dc) == 1;
}

}  // namespace

Logic* Logic::getInstance() {
    static Logic instance;
    share = &instance;
    return share;
}

void Logic::add_click_pop() {
    GameData* data = GameData::getInstance();
    if (GameData::skillID == prop::None) {
        growGroup();
    } else if (const PropAction* action = findPropAction(GameData::skillID)) {
        // Leaves the single block selected and without highlight, skipping the two-block minimum
        // below.
        if (action->onTap) return;  // the prop works on the single tapped block
        if (action->grow) action->grow(*this);
    }
    if (data->get_ClickPop_size() < 2) {
        data->remove_allPop_ofClickPop();
        return;
    }
    changeColor_ofClickPop();
    if (HelloWorld* board = HelloWorld::getInstance()) {
        board->add_showOnesClilkScore();
        board->removeSkillText();
    }
}

// Flood fill in breadth-first order: blocks found from the k-th selected block are appended in
// block-list order and walked in turn, so the tapped block stays first.
void Logic::growGroup() {
    GameData* data = GameData::getInstance();
    const GameData::PopList all = data->get_allPop();
    GameData::PopList selection = data->get_ClickPop();
    for (size_t k = 0; k < selection.size(); ++k) {
        // Refers to the block and not to its slot in the list, so it stays valid when push_back
        // moves the list's storage.
        const Pop& from = *selection[k];
        const Cell at = cellOf(from);
        for (const auto& pop : all) {
            if (pop->getColor() != from.getColor() || !areSideNeighbours(at, cellOf(*pop))) continue;
            const int before = data->get_ClickPop_size();
            data->add_onePop_ofClickPop(pop.get());
            // Mirror what the selection gained, so the walk also visits the new blocks.
            if (data->get_ClickPop_size() != before) selection.push_back(pop);
        }
    }
}

// Colour plays no part here. A tap in a corner of a full board selects four blocks, the tapped one
// included.
void Logic::growSquare() {
    GameData* data = GameData::getInstance();
    const GameData::PopList selection = data->get_ClickPop();
    if (selection.empty()) return;
    const Cell at = cellOf(*selection.front());
    for (const auto& pop : data->get_allPop()) {
        if (areSquareNeighbours(at, cellOf(*pop))) data->add_onePop_ofClickPop(pop.get());
    }
}

void Logic::changeColor_ofClickPop() {
    for (const auto& pop : GameData::getInstance()->get_ClickPop()) pop->change_color();
}

int Logic::getMuBiao() const {
    return targetOf(GameData::guanka);
}

int Logic::targetOf(int level) const {
    return rules::levelTarget(level);
}

int Logic::getMoneyOfSkill(int prop) const {
    if (const PropRow* row = findProp(prop)) return row->price;
    // A price the table of prices has always listed for a number that is no prop.
    return prop == 4 ? 25 : 0;
}

int Logic::getOnesClickRomve(int n) const {
    return 5 * n * n;
}

// These points add up to the group score: five blocks give 5 + 15 + 25 + 35 + 45 = 125, the same
// as 5 · 5².
int Logic::getOneByOneRomveOfIndex(int i) const {
    return 10 * (i - 1) + 5;
}

int Logic::getLastScore(int k) const {
    // Computed in long long so a large k cannot overflow. Nine blocks left still pay 380; ten or
    // more pay 0.
    const long long bonus = 2000 - 20LL * k * k;
    return bonus > 0 ? static_cast<int>(bonus) : 0;
}

void Logic::updataTempPopColor() {
    for (const auto& pop : GameData::getInstance()->get_allPop()) {
        pop->setColor(stage::random(1, 5));
        // change_color toggles the highlight, so each block is marked as clicked first and ends up
        // plain in its new colour.
        pop->setISClicked(true);
        pop->change_color();
    }
}
