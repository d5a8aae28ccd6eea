// Plays whole classic levels through the real board (taps on block positions, real steps) and checks
// every move against a model of the rules written here from scratch.

#include <algorithm>
#include <map>

#include "board/Logic.h"
#include "support/BoardFixture.h"

namespace {

struct Cell {
    int id;
    int row, col, colour;
};

// The board as the rules describe it: blocks in list order, the selection in order, the score.
class Model {
  public:
    std::vector<Cell> blocks;
    std::vector<int> selection;  // ids
    int score = 0;

    const Cell* find(int id) const {
        for (const auto& b : blocks) {
            if (b.id == id) return &b;
        }
        return nullptr;
    }
    const Cell* at(int row, int col) const {
        for (const auto& b : blocks) {
            if (b.row == row && b.col == col) return &b;
        }
        return nullptr;
    }

    // The group the rules select from a tapped block: breadth first, each block's neighbours taken
    // in block-list order; fewer than two is no selection.
    std::vector<int> groupOf(int id) const {
        std::vector<int> group{id};
        for (size_t k = 0; k < group.size(); ++k) {
            const Cell& from = *find(group[k]);
            for (const auto& b : blocks) {
                const bool side = std::abs(b.row - from.row) + std::abs(b.col - from.col) == 1;
                if (side && b.colour == from.colour &&
                    std::find(group.begin(), group.end(), b.id) == group.end()) {
                    group.push_back(b.id);
                }
            }
        }
        if (group.size() < 2) group.clear();
        return group;
    }

    // Removes the last selected block and scores it as the i-th of its group.
    void removeLast(int i, bool scored) {
        const int id = selection.back();
        selection.pop_back();
        std::erase_if(blocks, [id](const Cell& b) { return b.id == id; });
        if (scored) score += 10 * i - 5;
    }

    // Gravity per column, then empty columns close up to the left.
    void collapse() {
        std::map<int, std::vector<Cell*>> columns;
        for (auto& b : blocks) columns[b.col].push_back(&b);
        int nextCol = 1;
        for (auto& [col, cells] : columns) {
            std::sort(cells.begin(), cells.end(), [](Cell* a, Cell* b) { return a->row < b->row; });
            for (size_t i = 0; i < cells.size(); ++i) {
                cells[i]->row = static_cast<int>(i) + 1;
                cells[i]->col = nextCol;
            }
            ++nextCol;
        }
    }

    bool hasMove() const {
        for (const auto& a : blocks) {
            for (const auto& b : blocks) {
                if (a.colour == b.colour && std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1)
                    return true;
            }
        }
        return false;
    }

    // The simple player: the largest group, the first one in list order on a tie.
    std::vector<int> bestGroup() const {
        std::vector<int> best;
        for (const auto& b : blocks) {
            auto g = groupOf(b.id);
            if (g.size() > best.size()) best = g;
        }
        return best;
    }
};

class BoardReferenceModel : public BoardFixture, public ::testing::WithParamInterface<int> {
  protected:
    // Gives every real block an id (its position in the block list) and reads it into the model.
    void readModel() {
        model_.blocks.clear();
        ids_.clear();
        int id = 0;
        for (const auto& pop : GameData::getInstance()->get_allPop()) {
            ids_[pop.get()] = id;
            model_.blocks.push_back({id, pop->getTag() / 100, pop->getTag() % 100, pop->getColor()});
            ++id;
        }
        model_.score = GameData::score;
    }

    // Compares blocks (order, tag, colour, position), selection and score with the model.
    void expectMatches(const std::string& when) {
        SCOPED_TRACE(when);
        const auto pops = GameData::getInstance()->get_allPop();
        ASSERT_EQ(pops.size(), model_.blocks.size());
        for (size_t i = 0; i < pops.size(); ++i) {
            const Cell& cell = model_.blocks[i];
            Pop* pop = pops[i].get();
            ASSERT_EQ(ids_.at(pop), cell.id);
            EXPECT_EQ(pop->getTag(), cell.row * 100 + cell.col);
            EXPECT_EQ(pop->getColor(), cell.colour);
            EXPECT_EQ(pop->getPosition(), cellCentre(cell.row, cell.col));
            EXPECT_EQ(pop->getParent(), board());
            EXPECT_EQ(board()->getChildByTag(pop->getTag()), pop);
        }
        std::vector<int> selected;
        for (const auto& pop : GameData::getInstance()->get_ClickPop())
            selected.push_back(ids_.at(pop.get()));
        EXPECT_EQ(selected, model_.selection);
        EXPECT_EQ(GameData::score, model_.score);
    }

    Model model_;
    std::map<Pop*, int> ids_;
};

TEST_P(BoardReferenceModel, ClassicLevelPlaysLikeTheModelMoveByMove) {
    director_->random().seed(static_cast<uint64_t>(GetParam()));
    startBoard(1);
    waitForBanner();
    readModel();
    expectMatches("after set-up");

    int moves = 0;
    while (model_.hasMove()) {
        ASSERT_FALSE(GameData::isDie) << "the board ended a level that still has a move";
        const auto group = model_.bestGroup();
        const Cell tapped = *model_.find(group.front());
        tapCell(tapped.row, tapped.col);
        model_.selection = group;
        expectMatches("after selecting move " + std::to_string(moves));
        for (int id : group) {
            const Cell& cell = *model_.find(id);
            Pop* pop = popAt(cell.row, cell.col);
            ASSERT_NE(pop, nullptr);
            EXPECT_TRUE(pop->getISClicked());
        }
        EXPECT_NE(board()->getChildByName("oneClickScoreText"), nullptr);

        tapCell(tapped.row, tapped.col);
        ASSERT_TRUE(GameData::is_remove);
        for (int i = 1; i <= static_cast<int>(group.size()); ++i) {
            steps();
            model_.removeLast(i, true);
            expectMatches("after removing block " + std::to_string(i) + " of move " + std::to_string(moves));
        }
        // The collapse comes one step after the last removal.
        EXPECT_TRUE(GameData::is_remove);
        steps();
        EXPECT_FALSE(GameData::is_remove);
        model_.collapse();
        expectMatches("after the collapse of move " + std::to_string(moves));
        ++moves;
    }

    // No move left: the level ends with the sweep, the bonus and the verdict.
    ASSERT_TRUE(GameData::isDie);
    EXPECT_FALSE(GameData::isCanBuyXianShi);
    const int leftover = static_cast<int>(model_.blocks.size());
    const int bonus = std::max(0, 2000 - 20 * leftover * leftover);
    const int before = GameData::score;
    const int level = GameData::guanka;
    const int target = Logic::getInstance()->getMuBiao();
    EXPECT_NE(board()->getChildByName("lastText"), nullptr);

    for (int i = 0; i < 400 && (GameData::isDie || GameData::getInstance()->get_allPop_size() > 0); ++i)
        steps();
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 0);
    EXPECT_EQ(GameData::score, before + (bonus + 99) / 100 * 100);
    EXPECT_FALSE(loggedLine("check isDie"));
    frames(90);  // 1.5 s
    EXPECT_TRUE(loggedLine("check isDie"));
    EXPECT_EQ(GameData::guanka, GameData::score >= target ? level + 1 : level);
    EXPECT_EQ(loggedLine("Die...."), GameData::score < target);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoardReferenceModel, ::testing::Range(1, 25));

}  // namespace
