#pragma once
// The board's tag vocabulary: the grid tag that addresses a block's cell, and the tag ranges of the
// digit images each panel draws. Board children are found by these tags, never by stored pointers.

#include "state/GameData.h"

namespace boardtag {

// A cell of the board: rows from the bottom, columns from the left, both counted from 1.
struct Cell {
    int row;
    int col;
};

// A block's tag is row·100 + column.
inline constexpr int kRowStride = 100;

// Returns the grid tag of (row, col).
constexpr int gridTag(int row, int col) {
    return row * kRowStride + col;
}
// Returns the cell a grid tag names.
constexpr Cell cellOf(int tag) {
    return {tag / kRowStride, tag % kRowStride};
}
// Tells whether the cell lies on the board (GameData::x rows by GameData::y columns).
constexpr bool isOnBoard(Cell cell) {
    return cell.row >= 1 && cell.row <= GameData::x && cell.col >= 1 && cell.col <= GameData::y;
}
// Tells whether tag is the grid tag of a cell on the board.
constexpr bool isGridTag(int tag) {
    return tag >= 0 && isOnBoard(cellOf(tag));
}

// The tags first..last of one panel's pieces: a panel removes the whole range before it redraws.
struct TagRange {
    int first;
    int last;
};

// The head-up panels: up to two captions and the digits of any int (ten at most) each.
inline constexpr TagRange kScoreDigits{100000, 100019};
inline constexpr TagRange kLevelDigits{200000, 200019};
inline constexpr TagRange kTargetDigits{300000, 300019};
inline constexpr TagRange kMoneyDigits{400000, 400019};
// The selected group's size and score.
inline constexpr TagRange kGroupScoreDigits{500000, 500019};
// The leftover count and the end bonus of a classic level.
inline constexpr TagRange kEndBonusDigits{600000, 600019};

}  // namespace boardtag
