#pragma once
// Where every block comes to rest after a removal: it drops into the holes below it, then every
// empty column closes up to the left. Works on grid cells alone, so that the board's collapse and a
// saved board taken in the middle of a move settle alike.

#include <array>

#include "state/BoardTags.h"
#include "state/GameData.h"

namespace settle {

// Cells of the board indexed [row][col] from 1, with one spare row and column on every side.
template <typename T>
using Grid = std::array<std::array<T, GameData::y + 2>, GameData::x + 2>;

// Returns, for every occupied cell, the cell its block comes to rest on ({0, 0} for an empty cell):
// the block's rank in its column from the bottom, in the column's rank among the non-empty ones.
Grid<boardtag::Cell> restingCells(const Grid<bool>& occupied);

}  // namespace settle
