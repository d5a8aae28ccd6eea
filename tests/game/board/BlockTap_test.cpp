/*
 * Checks how a tap on a block changes the selection, the highlight, the group's score display and
 * the removal flag. A first tap selects and highlights, and a second tap on the highlighted blocks
 * only sets GameData::is_remove; taking the blocks away is not part of these tests. An armed
 * skill, held in GameData::skillID, changes what the first tap selects. Selection tags are
 * compared in the order they were picked, highlighted tags in ascending order.
 */
#include "board/BlockTap.h"

#include "board/Logic.h"
#include "stage/Events.h"
#include "state/Pop.h"
#include "support/BoardLayerFixture.h"

using BlockTapTest = BoardLayerTest;

namespace {

constexpr const char* kClick = "pop/sound/click.wav";

// row 3: 1 1 2 / row 2: 1 2 2 / row 1: 1 1 3
const std::vector<std::string> kBoard = {"112", "122", "113"};
// A tag is row × 100 + column, with rows counted from the bottom, so 302 is row 3, column 2. These
// are all the blocks of colour 1, joined side to side.
const std::vector<int> kGroupOf101 = {101, 102, 201, 301, 302};

// Recognises the colour picker's arrow by its texture among the board's direct children. Null
// means that no picker is open.
stage::Sprite* arrowOn(const stage::Node& board) {
    for (const auto& child : board.getChildren())
        if (auto* s = dynamic_cast<stage::Sprite*>(child.get());
            s && s->getTextureFile() == "pop/images/daoju/jiantou.png")
            return s;
    return nullptr;
}

}  // namespace

TEST_F(BlockTapTest, TapOnAGroupHighlightsItAndShowsItsScore) {
    placeBoard(kBoard);
    tap(201);

    // The group spreads breadth first from the tapped block: 201 finds 101 and 301, then 101 adds
    // 102 and 301 adds 302.
    EXPECT_EQ(selectionTags(), (std::vector<int>{201, 101, 301, 102, 302}));
    EXPECT_EQ(highlightedTags(), kGroupOf101);
    EXPECT_NE(board_->getChildByName("oneClickScoreText"), nullptr);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{kClick}));
    EXPECT_FALSE(GameData::is_remove);
}

TEST_F(BlockTapTest, TapOnALoneBlockSelectsNothing) {
    placeBoard(kBoard);
    tap(103);
    EXPECT_TRUE(selectionTags().empty());
    EXPECT_TRUE(highlightedTags().empty());
    EXPECT_EQ(board_->getChildByName("oneClickScoreText"), nullptr);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{kClick}));
}

TEST_F(BlockTapTest, SecondTapOnTheHighlightedGroupStartsTheRemoval) {
    placeBoard(kBoard);
    tap(101);
    tap(302);
    EXPECT_TRUE(GameData::is_remove);
    // The order still starts at 101 although the second tap hit 302, so that tap kept the
    // selection and did not build a new one.
    EXPECT_EQ(selectionTags(), (std::vector<int>{101, 102, 201, 301, 302}));
    EXPECT_EQ(highlightedTags(), kGroupOf101);
    EXPECT_TRUE(logged("remove clicked"));
}

TEST_F(BlockTapTest, TapElsewhereMovesTheHighlightToTheNewGroup) {
    placeBoard(kBoard);
    tap(101);
    tap(203);
    EXPECT_EQ(selectionTags(), (std::vector<int>{203, 202, 303}));
    EXPECT_EQ(highlightedTags(), (std::vector<int>{202, 203, 303}));
    // The score display shows the new group only: "3" and "45".
    EXPECT_NE(board_->getChildByTag(500003), nullptr);
    // The old group of five scored 5 + 15 + 25 + 35 + 45 = 125, so "5" and "125" took four digits
    // where the new display takes three. A fourth digit would be left over from the old display.
    EXPECT_EQ(board_->getChildByTag(500004), nullptr);
}

TEST_F(BlockTapTest, TapOnALoneBlockClearsTheOldHighlight) {
    placeBoard(kBoard);
    tap(101);
    tap(103);
    EXPECT_TRUE(selectionTags().empty());
    EXPECT_TRUE(highlightedTags().empty());
    EXPECT_EQ(board_->getChildByName("oneClickScoreText"), nullptr);
    EXPECT_EQ(board_->getChildByTag(500001), nullptr);
}

TEST_F(BlockTapTest, ArmedBombHighlightsTheSquareAndASecondTapRemovesIt) {
    // No two neighbours share a colour here, so an ordinary tap would select nothing and the
    // selection can only come from the bomb.
    placeBoard({"123", "451", "234"});
    GameData::skillID = 1;
    tap(101);
    // The bomb takes the 3 × 3 square around the tapped block; at the corner only four of its
    // cells are on the board.
    EXPECT_EQ(selectionTags(), (std::vector<int>{101, 102, 201, 202}));
    EXPECT_EQ(highlightedTags(), (std::vector<int>{101, 102, 201, 202}));
    tap(202);
    EXPECT_TRUE(GameData::is_remove);
}

TEST_F(BlockTapTest, ArmedSingleRecolourPicksTheBlockAndOpensThePickerAboveIt) {
    placeBoard(kBoard);
    GameData::skillID = 2;
    tap(202);

    // Block 202 has neighbours of its own colour, yet the recolour takes it alone.
    EXPECT_EQ(selectionTags(), (std::vector<int>{202}));
    EXPECT_TRUE(highlightedTags().empty());
    EXPECT_FALSE(GameData::isCanComplet);
    stage::Sprite* arrow = arrowOn(*board_);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), cellCentre(202) + stage::Vec2(0, 40));
}

TEST_F(BlockTapTest, ArmedSingleRecolourIgnoresTapsOnceABlockIsPicked) {
    placeBoard(kBoard);
    GameData::skillID = 2;
    // Puts a block into the selection directly, which makes it the one already picked when the tap
    // arrives.
    GameData::getInstance()->add_onePop_ofClickPop(pop(101));
    tap(202);
    EXPECT_EQ(selectionTags(), (std::vector<int>{101}));
    EXPECT_EQ(arrowOn(*board_), nullptr);
    EXPECT_TRUE(GameData::isCanComplet);
}

// A situation in which taps must leave the selection alone. The function sets the flag, and the
// name becomes part of the test's name.
struct Refusal {
    const char* name;
    void (*set)();
    bool soundAndClear;  // the tap still sounds and clears the group-score display
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class BlockTapRefusalTest : public BoardLayerTest, public ::testing::WithParamInterface<Refusal> {};

const Refusal kRefusals[] = {
    {"RemovalRunning", [] { GameData::is_remove = true; }, true},
    {"BannerOrPickerUp", [] { GameData::isCanComplet = false; }, true},
    {"LevelOver", [] { GameData::isDie = true; }, false},
    {"Paused", [] { GameData::isPause = true; }, false},
};

TEST_P(BlockTapRefusalTest, TapChangesNoSelection) {
    placeBoard(kBoard);
    tap(303);  // group 303, 203, 202 highlighted, its score shown
    takeEffects();
    // The flag is set only now, because the tap that builds the highlight has to be accepted
    // first.
    GetParam().set();

    // Block 101 lies in another group and 202 in the highlighted one, so the taps try both to move
    // the highlight and to confirm it.
    tap(101);
    tap(202);

    EXPECT_EQ(selectionTags(), (std::vector<int>{303, 203, 202}));
    EXPECT_EQ(highlightedTags(), (std::vector<int>{202, 203, 303}));
    const bool cleared = board_->getChildByName("oneClickScoreText") == nullptr;
    EXPECT_EQ(cleared, GetParam().soundAndClear);
    // Two taps give two clicks where the refusal still sounds, and none otherwise.
    EXPECT_EQ(takeEffects().size(), GetParam().soundAndClear ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Situations, BlockTapRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BlockTapTest, RemovalFlagIsNotSetByARefusedTap) {
    placeBoard(kBoard);
    tap(101);
    GameData::isCanComplet = false;
    // Without the flag, this second tap on the same group would start the removal.
    tap(101);
    EXPECT_FALSE(GameData::is_remove);
}

TEST_F(BlockTapTest, TapInTheGapBetweenBlocksBelongsToNeither) {
    placeBoard(kBoard);
    // Both neighbours have colour 1, so a touch credited to either one would select the whole
    // group and be noticed.
    const stage::Vec2 between = (cellCentre(101) + cellCentre(102)) * 0.5f;
    tapAt(between);
    EXPECT_TRUE(selectionTags().empty());
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_FALSE(logged("onTouchBegan"));
}
