// The collapse by tags and positions, and the treasure-mode refill.

#include <map>

#include "support/BoardFixture.h"

namespace {

// Empties cells of a freshly dealt board, lets down_allPop close the gaps and looks at where the
// blocks end up. A tag is row * 100 + column with row 1 at the bottom, so 803 is row 8 of column
// 3. Tag and position have to change together, which expectOnItsCell checks for the blocks still
// in the list.
class BoardCollapse : public BoardFixture {
  protected:
    // Removes the blocks of the cells from the board and the block list.
    void clear(const std::vector<std::pair<int, int>>& cells) {
        for (auto [r, c] : cells) {
            Pop* pop = popAt(r, c);
            // A cell may be listed only once: its second visit would find no block and leave the
            // helper here.
            ASSERT_NE(pop, nullptr);
            // The board still holds the block as its child after this call, so the pointer stays
            // good for removeChild.
            GameData::getInstance()->remove_onePop_ofAllPop(pop);
            board()->removeChild(pop);
        }
    }

    std::map<Pop*, int> tagsNow() const {
        // Keyed by block and not by tag, because the collapse rewrites the tags and only the
        // pointer still tells which block is which.
        std::map<Pop*, int> tags;
        for (const auto& pop : GameData::getInstance()->get_allPop()) tags[pop.get()] = pop->getTag();
        return tags;
    }

    void expectOnItsCell() const {
        for (const auto& pop : GameData::getInstance()->get_allPop()) {
            EXPECT_EQ(pop->getPosition(), cellCentre(pop->getTag() / 100, pop->getTag() % 100))
                << pop->getTag();
        }
    }
};

TEST_F(BoardCollapse, RemovingTheBottomRowLowersEveryColumn) {
    startBoard(1);
    std::vector<std::pair<int, int>> row;
    for (int c = 1; c <= 10; ++c) row.emplace_back(1, c);
    clear(row);
    const auto before = tagsNow();
    board()->down_allPop();
    // Rows 2 to 10 are left and each has one hole below it: 201 becomes 101, 1010 becomes 910.
    for (auto [pop, tag] : before) EXPECT_EQ(pop->getTag(), tag - 100);
    expectOnItsCell();
    EXPECT_TRUE(loggedLine("down_allPop"));
}

TEST_F(BoardCollapse, EmptyingColumnOneMovesTheOthersLeftWithTheirTags) {
    startBoard(1);
    std::vector<std::pair<int, int>> column;
    for (int r = 1; r <= 10; ++r) column.emplace_back(r, 1);
    clear(column);
    const auto before = tagsNow();
    board()->down_allPop();
    // One column closed to the left lowers the tag by one and leaves the row alone: 1010 becomes
    // 1009.
    for (auto [pop, tag] : before) EXPECT_EQ(pop->getTag(), tag - 1);
    expectOnItsCell();
}

TEST_F(BoardCollapse, BlocksFallByTheHolesBelowThemAndColumnsCloseRightToLeft) {
    startBoard(1);
    // Column 3: holes at rows 2 and 5; columns 6 and 8 emptied.
    std::vector<std::pair<int, int>> cells{{2, 3}, {5, 3}};
    for (int r = 1; r <= 10; ++r) {
        cells.emplace_back(r, 6);
        cells.emplace_back(r, 8);
    }
    clear(cells);
    // Looked up before the collapse, while the blocks can still be found by their old cells.
    Pop* row1 = popAt(1, 3);
    Pop* row4 = popAt(4, 3);
    Pop* row10 = popAt(10, 3);
    Pop* col9 = popAt(7, 9);
    Pop* col7 = popAt(7, 7);
    board()->down_allPop();
    // Row 1 has no hole below it, row 4 has one (row 2) and row 10 has two (rows 2 and 5).
    EXPECT_EQ(row1->getTag(), 103);
    EXPECT_EQ(row4->getTag(), 303);
    EXPECT_EQ(row10->getTag(), 803);
    // Column 7 passes one emptied column and column 9 passes two, so both end side by side in 6
    // and 7.
    EXPECT_EQ(col7->getTag(), 706);
    EXPECT_EQ(col9->getTag(), 707);
    // Column 3 keeps eight blocks and the board keeps eight columns, so row 9 and column 9 are the
    // first empty ones.
    EXPECT_EQ(popAt(9, 3), nullptr);
    EXPECT_EQ(popAt(1, 9), nullptr);
    expectOnItsCell();
}

TEST_F(BoardCollapse, MovedBlocksAreDrawnSlidingFromWhereTheyStoodWhileTheirCellsChangeAtOnce) {
    startBoard(1);
    // Cell (1, 1) emptied: column 1 falls one row. Column 2 emptied: columns 3 to 10 close left.
    std::vector<std::pair<int, int>> gone{{1, 1}};
    for (int r = 1; r <= 10; ++r) gone.emplace_back(r, 2);
    clear(gone);
    Pop* falling = popAt(2, 1);
    Pop* sliding = popAt(4, 3);
    Pop* standing = popAt(1, 3);
    ASSERT_TRUE(falling && sliding && standing);
    board()->down_allPop();

    expectOnItsCell();
    EXPECT_EQ(falling->getTag(), 101);
    EXPECT_EQ(sliding->getTag(), 402);
    // Drawn where they stood: one row up, one column right.
    EXPECT_EQ(falling->getDrawOffset(), stage::Vec2(0, GameData::h + 1.0f));
    EXPECT_EQ(sliding->getDrawOffset(), stage::Vec2(GameData::w + 1.0f, 0));
    EXPECT_EQ(popAt(1, 2), standing);
    EXPECT_EQ(standing->getDrawOffset(), stage::Vec2(GameData::w + 1.0f, 0));
    EXPECT_EQ(popAt(10, 10), nullptr);

    // Nine frames are enough for the slide to end; the offset is back at zero and the cell has not
    // changed again.
    frames(9);  // 0.15 s
    for (const auto& pop : GameData::getInstance()->get_allPop())
        EXPECT_EQ(pop->getDrawOffset(), stage::Vec2(0, 0)) << pop->getTag();
    expectOnItsCell();
}

TEST_F(BoardCollapse, TheTreasureRefillAddsOneBlockEveryTenthOfASecondInScanOrderUntilFull) {
    startBoard(2);
    clear({{1, 4}, {3, 2}, {10, 10}});
    board()->down_allPop();
    // After the drop the holes are the top cells of columns 2, 4 and 10.
    ASSERT_EQ(popAt(10, 2), nullptr);
    ASSERT_EQ(popAt(10, 4), nullptr);
    ASSERT_EQ(popAt(10, 10), nullptr);
    EXPECT_TRUE(board()->isScheduled("addRomveAfterPosition"));
    // Each hole waits its own six frames, so the cell checked after it must still be empty.
    frames(6);  // 0.1 s
    EXPECT_NE(popAt(10, 2), nullptr);
    EXPECT_EQ(popAt(10, 4), nullptr);
    frames(6);
    EXPECT_NE(popAt(10, 4), nullptr);
    EXPECT_EQ(popAt(10, 10), nullptr);
    frames(6);
    ASSERT_NE(popAt(10, 10), nullptr);
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 100);
    // A refilled block is appended to the list, so the list is no longer in row order after a
    // refill.
    EXPECT_EQ(GameData::getInstance()->get_allPop().back().get(), popAt(10, 10));
    expectOnItsCell();
    // One more interval with no hole left to fill, after which the schedule must be gone.
    frames(6);
    EXPECT_FALSE(board()->isScheduled("addRomveAfterPosition"));
}

TEST_F(BoardCollapse, AClassicCollapseDoesNotRefill) {
    startBoard(1);
    clear({{10, 1}});
    board()->down_allPop();
    // Half a second, time for five refill blocks if the schedule were running.
    frames(30);
    EXPECT_FALSE(board()->isScheduled("addRomveAfterPosition"));
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 99);
}

}  // namespace
