/*
 * Checks the numbering that lets a node tag stand for a board cell, in both directions, and keeps
 * the tags of the panel digits clear of it. Rows and columns count from 1, and a tag is row times
 * 100 plus column.
 */
#include "state/BoardTags.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pairs a tag with whether it names a cell. For example 1010 is row 10, column 10, while 111 would
// be column 11 and 1101 row 11, both past the edge.
struct TagCase {
    int tag;
    bool onBoard;
};

// The corners, the cells just past each edge, and numbers that only look like grid tags.
const TagCase kTags[] = {
    {101, true},   {110, true},   {1001, true}, {1010, true}, {505, true},   {100, false},    {111, false},
    {1011, false}, {1101, false}, {0, false},   {1, false},   {-101, false}, {100001, false},
};

TEST(BoardTags, GridTagsNameTheCellsOfTheTenByTenBoardAndNothingElse) {
    for (const auto& c : kTags) {
        SCOPED_TRACE("tag " + std::to_string(c.tag));
        EXPECT_EQ(boardtag::isGridTag(c.tag), c.onBoard);
        // Only tags on the board are turned into a cell and back.
        if (!c.onBoard) continue;
        const boardtag::Cell cell = boardtag::cellOf(c.tag);
        EXPECT_EQ(boardtag::gridTag(cell.row, cell.col), c.tag);
    }
}

TEST(BoardTags, EveryCellHasItsOwnTagOfRowTimesHundredPlusColumn) {
    // GameData::x bounds the rows and GameData::y the columns, both inclusive.
    for (int r = 1; r <= GameData::x; ++r) {
        for (int c = 1; c <= GameData::y; ++c) {
            const int tag = boardtag::gridTag(r, c);
            EXPECT_EQ(tag, r * 100 + c);
            EXPECT_EQ(boardtag::cellOf(tag).row, r);
            EXPECT_EQ(boardtag::cellOf(tag).col, c);
        }
    }
}

TEST(BoardTags, NoPanelRangeOverlapsAnotherOrTheGrid) {
    const boardtag::TagRange ranges[] = {boardtag::kScoreDigits,      boardtag::kLevelDigits,
                                         boardtag::kTargetDigits,     boardtag::kMoneyDigits,
                                         boardtag::kGroupScoreDigits, boardtag::kEndBonusDigits};
    for (size_t i = 0; i < std::size(ranges); ++i) {
        EXPECT_LE(ranges[i].first, ranges[i].last);
        EXPECT_FALSE(boardtag::isGridTag(ranges[i].first) || boardtag::isGridTag(ranges[i].last));
        // Compares each pair once. Both ends belong to a range, so two ranges that share a single
        // tag already overlap.
        for (size_t j = i + 1; j < std::size(ranges); ++j)
            EXPECT_TRUE(ranges[i].last < ranges[j].first || ranges[j].last < ranges[i].first)
                << i << " " << j;
    }
}

}  // namespace
