/*
 * Tests a single block, its image and its highlight toggle, and then what taps on a placed board
 * do. The first tap puts a group into the click list, highlights it and shows its score; a tap on
 * a highlighted block then sets is_remove, and a tap elsewhere replaces the selection. Armed props
 * and the flags in GameData change or refuse this, so tests set them before tapping. takeEffects()
 * empties the sound record as it reads it, so a test that counts later sounds has to call it
 * first.
 */
#include "board/Pop.h"

#include "board/Logic.h"
#include "stage/Events.h"
#include "support/BoardLayerFixture.h"

using PopTest = BoardLayerTest;

namespace {

constexpr const char* kClick = "pop/sound/click.wav";

// row 3: 1 1 2 / row 2: 1 2 2 / row 1: 1 1 3
const std::vector<std::string> kBoard = {"112", "122", "113"};
// In block-list order, as highlightedTags() gives it, whichever block of the group was tapped.
const std::vector<int> kGroupOf101 = {101, 102, 201, 301, 302};

// The arrow is recognised by its picture. Null means that no picker is open on the board.
stage::Sprite* arrowOn(const stage::Node& board) {
    for (const auto& child : board.getChildren())
        if (auto* s = dynamic_cast<stage::Sprite*>(child.get());
            s && s->getTextureFile() == "pop/images/daoju/jiantou.png")
            return s;
    return nullptr;
}

}  // namespace

TEST_F(PopTest, IsMadeWithItsColourImageAndNoHighlight) {
    for (int colour = 1; colour <= 5; ++colour) {
        stage::Ptr<Pop> p = Pop::create(colour);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getColor(), colour);
        EXPECT_FALSE(p->getISClicked());
        EXPECT_EQ(p->getTextureFile(), Pop::imageOfColor(colour));
        EXPECT_EQ(p->getContentSize(), stage::Size(59, 59));
    }
    EXPECT_EQ(Pop::imageOfColor(2), "pop/images/bluk.png");
    // A colour outside 1 to 5 still makes a block, only with an empty texture name.
    stage::Ptr<Pop> odd = Pop::create(7);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getTextureFile(), "");
}

TEST_F(PopTest, ChangeColorAddsTheCentredHighlightThenRestoresTheColourImage) {
    stage::Ptr<Pop> p = Pop::create(3);
    p->change_color();
    auto* highlight = dynamic_cast<stage::Sprite*>(p->getChildByName("clickP"));
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(p->getISClicked());
    EXPECT_EQ(highlight->getTextureFile(), "pop/images/popY.png");
    EXPECT_EQ(highlight->getLocalZOrder(), 2);
    // The centre of a block of 59 by 59 is at 29.5 in both directions.
    EXPECT_EQ(highlight->getPosition(), stage::Vec2(29.5f, 29.5f));

    // setColor() only records the number. Switching the highlight off is what loads the matching
    // image, so a new colour shows up at that moment.
    p->setColor(5);
    EXPECT_EQ(p->getTextureFile(), "pop/images/red.png");  // the image waits for the toggle
    p->change_color();
    EXPECT_FALSE(p->getISClicked());
    EXPECT_EQ(p->getChildByName("clickP"), nullptr);
    EXPECT_EQ(p->getTextureFile(), "pop/images/zi.png");
}

TEST_F(PopTest, DestructionIsLogged) {
    { Pop::create(1); }
    // The pointer returned by create() is not kept, so the block is destroyed before the log is
    // searched.
    EXPECT_TRUE(logged("Pop ~Pop "));
}

TEST_F(PopTest, TapOnAGroupHighlightsItAndShowsItsScore) {
    placeBoard(kBoard);
    tap(201);

    EXPECT_EQ(selectionTags(), (std::vector<int>{201, 101, 301, 102, 302}));
    EXPECT_EQ(highlightedTags(), kGroupOf101);
    EXPECT_NE(board_->getChildByName("oneClickScoreText"), nullptr);
    // The click sounds for every accepted tap, even when, as in the next test, nothing gets
    // selected.
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{kClick}));
    EXPECT_FALSE(GameData::is_remove);
}

TEST_F(PopTest, TapOnALoneBlockSelectsNothing) {
    placeBoard(kBoard);
    tap(103);
    EXPECT_TRUE(selectionTags().empty());
    EXPECT_TRUE(highlightedTags().empty());
    EXPECT_EQ(board_->getChildByName("oneClickScoreText"), nullptr);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{kClick}));
}

TEST_F(PopTest, SecondTapOnTheHighlightedGroupStartsTheRemoval) {
    placeBoard(kBoard);
    tap(101);
    // The second tap goes to another block of the group: any highlighted block confirms, not only
    // the one tapped first.
    tap(302);
    EXPECT_TRUE(GameData::is_remove);
    EXPECT_EQ(selectionTags(), (std::vector<int>{101, 102, 201, 301, 302}));
    // No step has run since the tap, so only the flag has changed and the blocks and their
    // highlights are still there.
    EXPECT_EQ(highlightedTags(), kGroupOf101);
    EXPECT_TRUE(logged("remove clicked"));
}

TEST_F(PopTest, TapElsewhereMovesTheHighlightToTheNewGroup) {
    placeBoard(kBoard);
    tap(101);
    tap(203);
    // Colour 2 spreads from 203 to 202 and 303, in block-list order.
    EXPECT_EQ(selectionTags(), (std::vector<int>{203, 202, 303}));
    EXPECT_EQ(highlightedTags(), (std::vector<int>{202, 203, 303}));
    // The score display shows the new group only: "3" and "45".
    EXPECT_NE(board_->getChildByTag(500003), nullptr);
    // The old group showed four digits, 5 and 125, and the new one shows three. The fourth must
    // not stay behind.
    EXPECT_EQ(board_->getChildByTag(500004), nullptr);
}

TEST_F(PopTest, TapOnALoneBlockClearsTheOldHighlight) {
    placeBoard(kBoard);
    tap(101);
    tap(103);
    EXPECT_TRUE(selectionTags().empty());
    EXPECT_TRUE(highlightedTags().empty());
    EXPECT_EQ(board_->getChildByName("oneClickScoreText"), nullptr);
    // The digits are children of the board with tags of their own, so they are checked apart from
    // the score text.
    EXPECT_EQ(board_->getChildByTag(500001), nullptr);
}

TEST_F(PopTest, ArmedBombHighlightsTheSquareAndASecondTapRemovesIt) {
    placeBoard({"123", "451", "234"});
    GameData::skillID = 1;
    tap(101);
    EXPECT_EQ(selectionTags(), (std::vector<int>{101, 102, 201, 202}));
    EXPECT_EQ(highlightedTags(), (std::vector<int>{101, 102, 201, 202}));
    // Under a bomb, too, any block of the highlighted square confirms the removal, whatever its
    // colour.
    tap(202);
    EXPECT_TRUE(GameData::is_remove);
}

TEST_F(PopTest, ArmedSingleRecolourPicksTheBlockAndOpensThePickerAboveIt) {
    placeBoard(kBoard);
    GameData::skillID = 2;
    tap(202);

    EXPECT_EQ(selectionTags(), (std::vector<int>{202}));
    // The picked block stays in the click list without a highlight, so the list and the highlights
    // differ here.
    EXPECT_TRUE(highlightedTags().empty());
    // While the picker is up this flag is false, which makes the blocks refuse further taps.
    EXPECT_FALSE(GameData::isCanComplet);
    stage::Sprite* arrow = arrowOn(*board_);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), cellCentre(202) + stage::Vec2(0, 40));
}

TEST_F(PopTest, ArmedSingleRecolourIgnoresTapsOnceABlockIsPicked) {
    placeBoard(kBoard);
    GameData::skillID = 2;
    // The block is put in the list directly, so no picker opens and isCanComplet stays true. The
    // refusal must therefore come from the list not being empty.
    GameData::getInstance()->add_onePop_ofClickPop(pop(101));
    tap(202);
    EXPECT_EQ(selectionTags(), (std::vector<int>{101}));
    EXPECT_EQ(arrowOn(*board_), nullptr);
    EXPECT_TRUE(GameData::isCanComplet);
}

struct Refusal {
    const char* name;
    void (*set)();
    // Two of the situations are checked only after the click and the clearing of the score, the
    // other two before anything happens. The selection must stay the same in both kinds.
    bool soundAndClear;  // the tap still sounds and clears the group-score display
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class PopRefusalTest : public BoardLayerTest, public ::testing::WithParamInterface<Refusal> {};

const Refusal kRefusals[] = {
    {"RemovalRunning", [] { GameData::is_remove = true; }, true},
    {"BannerOrPickerUp", [] { GameData::isCanComplet = false; }, true},
    {"LevelOver", [] { GameData::isDie = true; }, false},
    {"Paused", [] { GameData::isPause = true; }, false},
};

TEST_P(PopRefusalTest, TapChangesNoSelection) {
    placeBoard(kBoard);
    // This tap comes before the flag is set, because a refused one could not build the selection.
    tap(303);  // group 303, 203, 202 highlighted, its score shown
    // Drops the click of the first tap, so that only the two refused taps are counted below.
    takeEffects();
    GetParam().set();

    // 101 lies outside the highlighted group and 202 inside it, so both moving the highlight and
    // confirming the removal are tried.
    tap(101);
    tap(202);

    EXPECT_EQ(selectionTags(), (std::vector<int>{303, 203, 202}));
    EXPECT_EQ(highlightedTags(), (std::vector<int>{202, 203, 303}));
    const bool cleared = board_->getChildByName("oneClickScoreText") == nullptr;
    EXPECT_EQ(cleared, GetParam().soundAndClear);
    EXPECT_EQ(takeEffects().size(), GetParam().soundAndClear ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Situations, PopRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PopTest, RemovalFlagIsNotSetByARefusedTap) {
    placeBoard(kBoard);
    tap(101);
    GameData::isCanComplet = false;
    // Without the flag this would be the confirming second tap.
    tap(101);
    EXPECT_FALSE(GameData::is_remove);
}

TEST_F(PopTest, TapInTheGapBetweenBlocksBelongsToNeither) {
    placeBoard(kBoard);
    const stage::Vec2 between = (cellCentre(101) + cellCentre(102)) * 0.5f;
    // Blocks are smaller than their cells, so the midpoint of two neighbouring centres lies on
    // neither of them.
    tapAt(between);
    EXPECT_TRUE(selectionTags().empty());
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_FALSE(logged("onTouchBegan"));
}

TEST_F(PopTest, TapWithSoundOffIsSilentButWorks) {
    placeBoard(kBoard);
    // This switch silences the tap sound, while the selection goes on as usual.
    GameData::isOffMusic = true;
    tap(101);
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(highlightedTags(), kGroupOf101);
}

TEST_F(PopTest, TapSoundPlaysOnceAtNormalPitchPanAndGain) {
    placeBoard(kBoard);
    tap(103);
    const auto requests = backend_->recorder().takeRequests();
    // Reads the raw requests and not just the names, so a sound started twice or looped would be
    // noticed.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(assetName(requests[0].file), kClick);
    EXPECT_FALSE(requests[0].loop);
    EXPECT_EQ(requests[0].pitch, 1.0f);
    EXPECT_EQ(requests[0].pan, 0.0f);
    EXPECT_EQ(requests[0].gain, 1.0f);
}

TEST_F(PopTest, TapDoesNotSwallowTheTouch) {
    placeBoard(kBoard);
    bool seen = false;
    auto below = stage::Node::create();
    board_->addChild(below, 0);
    auto listener = stage::EventListenerTouchOneByOne::create();
    // The assignment sets the flag and also returns true, so this listener claims the touch.
    listener->onTouchBegan = [&seen](stage::Touch*, stage::Event*) { return seen = true; };
    director_->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, below.get());
    tap(101);
    // A block that swallowed the touch would keep it from the other listener, and the flag would
    // stay false.
    EXPECT_TRUE(seen);
}

TEST_F(PopTest, BlocksOffTheStageReceiveNoTouches) {
    placeBoard(kBoard);
    // The blocks remain children of the board; only the board leaves the stage, and that alone
    // must stop their touches.
    board_->removeFromParent(false);
    tap(101);
    EXPECT_TRUE(selectionTags().empty());
    EXPECT_TRUE(takeEffects().empty());
}
