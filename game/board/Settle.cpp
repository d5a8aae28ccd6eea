/*
 * Ranks the occupied cells of a grid in one pass, column by column from the bottom.
 */
#include "board/Settle.h"

namespace settle {

Grid<boardtag::Cell> restingCells(const Grid<bool>& occupied) {
    Grid<boardtag::Cell> rest{};
    int column = 0;
    for (int c = 1; c <= GameData::y; ++c) {
        int row = 0;
        for (int r = 1; r <= GameData::x; ++r) {
            if (!occupied[r][c]) continue;
            // An empty column never gets here, so the next non-empty one takes its number.
            if (row == 0) ++column;
            rest[r][c] = {++row, column};
        }
    }
    return rest;
}

}  // namespace settle
