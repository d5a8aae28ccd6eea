// The collapse after a removal (blocks drop into holes, empty columns close to the left) and the
// treasure-mode refill.

#include <array>
#include <utility>

#include "board/HelloWorld.h"
#include "board/Settle.h"
#include "stage/Action.h"
#include "stage/Log.h"
#include "stage/Random.h"
#include "state/BoardTags.h"
#include "state/GameData.h"
#include "state/Pop.h"

namespace {
constexpr int kRows = GameData::x;
constexpr int kCols = GameData::y;

// The board's cells by grid tag, read once from the layer's children: cell[r][c] is the child
// tagged boardtag::gridTag(r, c), or null.
using Cells = std::array<std::array<stage::Node*, kCols + 2>, kRows + 2>;

// Blocks take their new cells at once; only their drawing slides there from where they stood.
constexpr float kSlideSeconds = 0.15f;
constexpr int kSlideActionTag = 2050;

Cells cellsOf(const stage::Node& layer) {
    Cells cells{};
    for (const auto& child : layer.getChildren()) {
        const int tag = child->getTag();
        if (!boardtag::isGridTag(tag)) continue;
        const boardtag::Cell cell = boardtag::cellOf(tag);
        if (!cells[cell.row][cell.col]) cells[cell.row][cell.col] = child.get();
    }
    return cells;
}

// Draws node sliding from where it stood to its new position; a slide still running goes on from
// where it is drawn now.
void slideFrom(stage::Node* node, stage::Vec2 stood) {
    const stage::Vec2 moved = node->getPosition() - stood;
    if (moved.x == 0 && moved.y == 0) return;
    node->stopActionByTag(kSlideActionTag);
    node->setDrawOffset(node->getDrawOffset() - moved);
    auto slide = stage::DrawOffsetTo::create(kSlideSeconds, {0, 0});
    slide->setTag(kSlideActionTag);
    node->runAction(slide);
}
}  // namespace

void HelloWorld::down_allPop() {
    stage::debug("down_allPop");
    const Cells cells = cellsOf(*this);
    settle::Grid<bool> occupied{};
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) occupied[r][c] = cells[r][c] != nullptr;
    // Every block drops into the holes below it, then every empty column closes up to the left.
    const settle::Grid<boardtag::Cell> rest = settle::restingCells(occupied);
    std::array<std::pair<stage::Node*, stage::Vec2>, kRows * kCols> stood{};
    size_t blocks = 0;
    const float rowPitch = static_cast<float>(GameData::h + 1);
    const float colPitch = static_cast<float>(GameData::w + 1);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            stage::Node* node = cells[r][c];
            if (!node) continue;
            stood[blocks++] = {node, node->getPosition()};
            const boardtag::Cell to = rest[r][c];
            node->setTag(boardtag::gridTag(to.row, to.col));
            node->setPosition(node->getPositionX() - static_cast<float>(c - to.col) * colPitch,
                              node->getPositionY() - static_cast<float>(r - to.row) * rowPitch);
        }
    }

    for (size_t i = 0; i < blocks; ++i) slideFrom(stood[i].first, stood[i].second);

    if (GameData::mode == 2 && !isScheduled("addRomveAfterPosition")) {
        schedule([this](float dt) { addRomveAfterPosition(dt); }, 0.1f, "addRomveAfterPosition");
    }
    if (GameData::skillID != 0) endProp();
    endLevelIfNoMove();
    // Stored now, not per removed block: a game killed in the background keeps its best.
    storeBestScore();
    GameData::is_remove = false;
}

void HelloWorld::addRomveAfterPosition(float) {
    if (GameData::getInstance()->get_allPop_size() >= kRows * kCols) {
        unschedule("addRomveAfterPosition");
        return;
    }
    const Cells cells = cellsOf(*this);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            if (cells[r][c]) continue;
            stage::debug("add one pop on after romve");
            placeNewPop(r, c, stage::random(1, 5));
            return;
        }
    }
}
