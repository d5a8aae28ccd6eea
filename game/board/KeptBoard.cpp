// What a save keeps of the classic board: never the middle of a move, never a level that has ended
// as if it were still in play.

#include <algorithm>

#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "board/Settle.h"
#include "state/GameData.h"
#include "state/Pop.h"

SavedBoard HelloWorld::boardToKeep() const {
    SavedBoard kept;
    if (outcome_) {
        kept.verdict = outcome_->passed ? SavedBoard::Verdict::Passed : SavedBoard::Verdict::Missed;
        kept.guanka = outcome_->passed ? outcome_->level + 1 : outcome_->level;
        kept.score = outcome_->score;
        return kept;
    }
    kept.guanka = GameData::guanka;
    kept.score = GameData::score;
    auto* data = GameData::getInstance();
    const GameData::PopList pops = data->get_allPop();
    // Once the first block of a removal has gone the move is kept whole: the rest of the selection
    // goes too, with the points it would have scored.
    const bool finishing = GameData::is_remove && index_ > 0;
    const GameData::PopList going = finishing ? data->get_ClickPop() : GameData::PopList{};
    auto stays = [&going](const stage::Ptr<Pop>& pop) {
        return std::find(going.begin(), going.end(), pop) == going.end();
    };
    for (int i = 1; i <= static_cast<int>(going.size()); ++i)
        kept.score =
            GameData::addPoints(kept.score, Logic::getInstance()->getOneByOneRomveOfIndex(index_ + i));

    settle::Grid<bool> occupied{};
    for (const auto& pop : pops) {
        if (!stays(pop)) continue;
        const boardtag::Cell cell = boardtag::cellOf(pop->getTag());
        if (boardtag::isOnBoard(cell)) occupied[cell.row][cell.col] = true;
    }
    // The holes of the move close as the collapse would close them.
    const settle::Grid<boardtag::Cell> rest = settle::restingCells(occupied);
    for (const auto& pop : pops) {
        if (!stays(pop)) continue;
        const boardtag::Cell cell = boardtag::cellOf(pop->getTag());
        if (!boardtag::isOnBoard(cell)) continue;
        const boardtag::Cell to = rest[cell.row][cell.col];
        kept.blocks.push_back({boardtag::gridTag(to.row, to.col), pop->getColor()});
    }
    return kept;
}
