#include "board/Logic.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "board/HelloWorld.h"
#include "board/Pop.h"
#include "stage/Random.h"
#include "state/BoardTags.h"
#include "state/GameData.h"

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
    switch (GameData::skillID) {
        case 0:
            growGroup();
            break;
        case 1:
            growSquare();
            break;
        case 2:
            return;  // the colour picker works on the single tapped block
        default:
            break;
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
    static constexpr int kTargets[] = {1000,  3000,  6000,  8000,  10000, 13000, 15000, 17000, 20000,
                                       24000, 28000, 32000, 36000, 40000, 44000, 48000, 52000};
    constexpr int kTabled = static_cast<int>(std::size(kTargets));
    if (level >= 1 && level <= kTabled) return kTargets[level - 1];
    // No level of play comes near the top of an int; the clamp keeps a wild level from wrapping.
    constexpr int kStep = 3000;
    return level > std::numeric_limits<int>::max() / kStep ? std::numeric_limits<int>::max() : level * kStep;
}

int Logic::getMoneyOfSkill(int prop) const {
    switch (prop) {
        case 1:
            return 5;
        case 2:
            return 10;
        case 3:
            return 15;
        case 4:
            return 25;
        default:
            return 0;
    }
}

int Logic::getOnesClickRomve(int n) const {
    return 5 * n * n;
}

int Logic::getOneByOneRomveOfIndex(int i) const {
    return 10 * (i - 1) + 5;
}

int Logic::getLastScore(int k) const {
    const long long bonus = 2000 - 20LL * k * k;
    return bonus > 0 ? static_cast<int>(bonus) : 0;
}

void Logic::updataTempPopColor() {
    for (const auto& pop : GameData::getInstance()->get_allPop()) {
        pop->setColor(stage::random(1, 5));
        pop->setISClicked(true);
        pop->change_color();
    }
}
