/*
 * Checks the board rules in Logic: how a tapped block grows into a selection, how highlights, prop
 * hint and score display follow it, and the numbers for level targets, prop prices and scores.
 * Boards are drawn as strings, top row first, one colour digit per cell and a dot for a hole. A
 * block's tag is row * 100 + column, counted from the bottom left, so 302 is row 3, column 2.
 * Growth works on shared GameData state: the tapped block must already be in the click list and
 * skillID set before add_click_pop() is called.
 */
#include "board/Logic.h"

#include "support/BoardLayerFixture.h"

using LogicTest = BoardLayerTest;

namespace {

// The skill is the value put into GameData::skillID: 0 grows a colour group, 1 takes the square
// around the block, 2 keeps the tapped block alone, and 3 selects nothing.
struct GrowthCase {
    const char* name;
    std::vector<std::string> board;  // top row first
    int skill;
    int tapped;
    std::vector<int> selection;  // expected, in selection order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GrowthCase; otherwise failures print the raw bytes of the case.
void PrintTo(const GrowthCase& c, std::ostream* os) {
    *os << c.name;
}

// From 201 in the first board, 101 and 301 join first, then 101 brings 102 and 301 brings 302. A
// block reached twice joins once, as 202 does in the one-colour board, next to both 203 and 302. A
// group or bomb selection that ends with a single block is dropped to empty, while skill 2 keeps
// its single block.
const GrowthCase kGrowthCases[] = {
    // Breadth-first from the tapped block; blocks found from one block join in block-list order.
    {"GroupInBreadthFirstOrder", {"112", "122", "113"}, 0, 101, {101, 102, 201, 301, 302}},
    {"GroupFromItsMiddle", {"112", "122", "113"}, 0, 201, {201, 101, 301, 102, 302}},
    {"OtherGroupOfTheSameBoard", {"112", "122", "113"}, 0, 303, {303, 203, 202}},
    {"LoneBlockSelectsNothing", {"112", "122", "113"}, 0, 103, {}},
    {"CornerNeighboursDoNotJoinAGroup", {"12", "21"}, 0, 101, {}},
    {"GroupDoesNotCrossAHole", {"1.1", "1.1"}, 0, 101, {101, 201}},
    {"WholeOneColourBoardFromACorner",
     {"111", "111", "111"},
     0,
     303,
     {303, 203, 302, 103, 202, 301, 102, 201, 101}},
    {"BombTakesTheSquareWhateverTheColours",
     {"123", "451", "234"},
     1,
     202,
     {202, 101, 102, 103, 201, 203, 301, 302, 303}},
    {"BombInACornerTakesFour", {"123", "451", "234"}, 1, 101, {101, 102, 201, 202}},
    {"BombOnAnEdgeTakesSix", {"123", "451", "234"}, 1, 201, {201, 101, 102, 202, 301, 302}},
    {"BombNextToHolesTakesWhatIsThere", {"1.3", ".5.", "2.4"}, 1, 202, {202, 101, 103, 301, 303}},
    {"BombOnABlockWithOneNeighbour", {"...", ".4.", "..5"}, 1, 202, {202, 103}},
    {"BombOnABlockWithNoNeighbourSelectsNothing", {"1..", "...", "..5"}, 1, 103, {}},
    {"SingleRecolourKeepsTheTappedBlockAlone", {"112", "122", "113"}, 2, 101, {101}},
    {"WholeBoardRecolourSelectsNothing", {"112", "122", "113"}, 3, 101, {}},
};

}  // namespace

class SelectionGrowthTest : public BoardLayerTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(SelectionGrowthTest, GrowsTheTappedBlockByTheArmedProp) {
    const GrowthCase& c = GetParam();
    placeBoard(c.board);
    GameData::skillID = c.skill;
    // A wrong tag in the table stops the test here, before a null block gets into the click list.
    ASSERT_NE(pop(c.tapped), nullptr);
    GameData::getInstance()->add_onePop_ofClickPop(pop(c.tapped));

    Logic::getInstance()->add_click_pop();

    EXPECT_EQ(selectionTags(), c.selection);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Boards, SelectionGrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LogicTest, GrownGroupIsHighlightedAndItsScoreShown) {
    placeBoard({"112", "122", "113"});
    GameData::getInstance()->add_onePop_ofClickPop(pop(101));

    Logic::getInstance()->add_click_pop();

    EXPECT_EQ(highlightedTags(), (std::vector<int>{101, 102, 201, 301, 302}));
    for (int tag : {101, 102, 201, 301, 302}) EXPECT_TRUE(pop(tag)->getISClicked()) << tag;
    EXPECT_FALSE(pop(202)->getISClicked());
    ASSERT_NE(board_->getChildByName("oneClickScoreText"), nullptr);
    // Five blocks worth 125: digits "5" then "125".
    std::vector<std::string> digits;
    for (int tag = 500001; tag <= 500004; ++tag) {
        auto* d = dynamic_cast<stage::Sprite*>(board_->getChildByTag(tag));
        // The cast gives null both for a missing tag and for a node that is not a sprite, so this
        // one check covers the two.
        ASSERT_NE(d, nullptr) << tag;
        digits.push_back(d->getTextureFile());
    }
    EXPECT_EQ(digits, (std::vector<std::string>{"pop/images/5.png", "pop/images/1.png", "pop/images/2.png",
                                                "pop/images/5.png"}));
    EXPECT_EQ(board_->getChildByTag(500005), nullptr);
}

// The hint goes only when the selection survives: the bomb in the corner takes four blocks here,
// while the next test drops a lone block and keeps the hint.
TEST_F(LogicTest, GrownSelectionRemovesThePropHint) {
    placeBoard({"123", "451", "234"});
    board_->addChild(stage::Sprite::create("pop/images/red.png"), 1, "skillText");
    GameData::skillID = 1;
    GameData::getInstance()->add_onePop_ofClickPop(pop(101));

    Logic::getInstance()->add_click_pop();

    EXPECT_EQ(board_->getChildByName("skillText"), nullptr);
}

// Block 101 has colour 2 and both its neighbours have colour 1, so growth finds nothing to join.
TEST_F(LogicTest, DroppedSelectionKeepsTheHintAndShowsNoScore) {
    placeBoard({"12", "21"});
    board_->addChild(stage::Sprite::create("pop/images/red.png"), 1, "skillText");
    GameData::getInstance()->add_onePop_ofClickPop(pop(101));

    Logic::getInstance()->add_click_pop();

    EXPECT_NE(board_->getChildByName("skillText"), nullptr);
    EXPECT_EQ(board_->getChildByName("oneClickScoreText"), nullptr);
    EXPECT_TRUE(highlightedTags().empty());
}

// The two blocks are put in the list by hand, so this tests the toggle without any growth. A
// second call must undo the first.
TEST_F(LogicTest, ChangeColorOfSelectionTogglesEveryHighlight) {
    placeBoard({"11"});
    GameData::getInstance()->add_onePop_ofClickPop(pop(101));
    GameData::getInstance()->add_onePop_ofClickPop(pop(102));

    Logic::getInstance()->changeColor_ofClickPop();
    EXPECT_EQ(highlightedTags(), (std::vector<int>{101, 102}));
    Logic::getInstance()->changeColor_ofClickPop();
    EXPECT_TRUE(highlightedTags().empty());
    EXPECT_FALSE(pop(101)->getISClicked());
}

TEST_F(LogicTest, WholeBoardRecolourShowsNewColoursWithoutHighlight) {
    placeBoard({"1111", "1111", "1111"});
    GameData::getInstance()->add_onePop_ofClickPop(pop(101));
    GameData::getInstance()->add_onePop_ofClickPop(pop(102));
    // Two blocks are highlighted first, so that the recolour has highlights to take away.
    Logic::getInstance()->changeColor_ofClickPop();

    Logic::getInstance()->updataTempPopColor();

    bool someChanged = false;
    for (const auto& p : GameData::getInstance()->get_allPop()) {
        EXPECT_GE(p->getColor(), 1);
        EXPECT_LE(p->getColor(), 5);
        EXPECT_FALSE(p->getISClicked());
        EXPECT_EQ(p->getChildByName("clickP"), nullptr);
        EXPECT_EQ(p->getTextureFile(), Pop::imageOfColor(p->getColor()));
        someChanged = someChanged || p->getColor() != 1;
    }
    // A block may draw its old colour again, so the test only asks that at least one of the twelve
    // differs.
    EXPECT_TRUE(someChanged);
    // The top right block stands for the rest: a recolour must not move blocks.
    EXPECT_EQ(pop(304)->getPosition(), cellCentre(304));
}

// Level 17 still comes from the table, since 17 * 3000 would be 51000 and not 52000. From level 18
// on the product holds: 18 * 3000 = 54000.
TEST_F(LogicTest, LevelTargetsFollowTheTableThenThreeThousandALevel) {
    const std::pair<int, int> cases[] = {{1, 1000},   {2, 3000},   {6, 13000},  {10, 24000}, {16, 48000},
                                         {17, 52000}, {18, 54000}, {19, 57000}, {30, 90000}};
    for (auto [level, target] : cases) {
        GameData::guanka = level;
        EXPECT_EQ(Logic::getInstance()->getMuBiao(), target) << "level " << level;
    }
}

// Numbers outside 1 to 4 must cost 0, including the negative one.
TEST_F(LogicTest, PropPricesAreFiveTenFifteenAndTwentyFive) {
    const std::pair<int, int> cases[] = {{1, 5}, {2, 10}, {3, 15}, {4, 25}, {0, 0}, {5, 0}, {-1, 0}};
    for (auto [prop, price] : cases) EXPECT_EQ(Logic::getInstance()->getMoneyOfSkill(prop), price) << prop;
}

// The index of a removed block counts from 1. For three blocks the shares are 5, 15 and 25, which
// add up to 45 = 5 * 3 * 3, so the total paid block by block equals the score shown beforehand.
TEST_F(LogicTest, GroupScoreIsFiveTimesTheSquareAndSumsFromTheRemovalOrder) {
    Logic* logic = Logic::getInstance();
    const std::pair<int, int> shown[] = {{2, 20}, {3, 45}, {10, 500}, {14, 980}, {100, 50000}};
    for (auto [n, score] : shown) {
        EXPECT_EQ(logic->getOnesClickRomve(n), score) << n;
        int sum = 0;
        for (int i = 1; i <= n; ++i) sum += logic->getOneByOneRomveOfIndex(i);
        EXPECT_EQ(sum, score) << n;
    }
    EXPECT_EQ(logic->getOneByOneRomveOfIndex(1), 5);
    EXPECT_EQ(logic->getOneByOneRomveOfIndex(2), 15);
}

// The values fit 2000 - 20 * left * left: five left give 2000 - 500 = 1500 and nine give 380.
// Eleven would give -420, which must be held at 0.
TEST_F(LogicTest, EndBonusShrinksWithTheLeftoversAndNeverGoesBelowZero) {
    const std::pair<int, int> cases[] = {{0, 2000}, {1, 1980}, {5, 1500}, {9, 380},
                                         {10, 0},   {11, 0},   {100, 0}};
    for (auto [left, bonus] : cases) EXPECT_EQ(Logic::getInstance()->getLastScore(left), bonus) << left;
}
