/*
 * Exercises the shared game state: static values that reset() restores, and three lists of blocks,
 * selected blocks and effects behind one shared instance. The lists hold counted references, so
 * several tests compare reference counts before and after a change to see who still owns a block.
 * Boards placed by the fixture register their blocks in the block list, which is how most list
 * tests get their data.
 */
#include "state/GameData.h"

#include "state/Effect.h"
#include "support/BoardLayerFixture.h"

using GameDataTest = BoardLayerTest;

TEST_F(GameDataTest, StartsWithTheInitialValuesAndResetRestoresThem) {
    // Moves the values away from their defaults first, so that a reset that skipped one of them
    // would show.
    GameData::w = 59, GameData::startPoint = {4, 5}, GameData::mode = 2, GameData::guanka = 7;
    GameData::score = 900, GameData::max_score = 8000, GameData::timeValue = 15, GameData::money = 3;
    GameData::skillID = 2, GameData::is_remove = true, GameData::isDie = true, GameData::isPause = true;
    GameData::isCanComplet = false, GameData::isCanBuyXianShi = false, GameData::isPlayToMoney = true;
    GameData::isOffMusic = true, GameData::isOffBackgroundMusic = true;
    // Gives reset() listed blocks to clear, or the size checks below would pass on lists that were
    // empty anyway.
    placeBoard({"12"});

    GameData::reset();

    EXPECT_EQ(GameData::x, 10);
    EXPECT_EQ(GameData::y, 10);
    EXPECT_EQ(GameData::w, 10);
    EXPECT_EQ(GameData::h, 10);
    EXPECT_EQ(GameData::startPoint, stage::Vec2(0, 0));
    EXPECT_EQ(GameData::mode, 1);
    EXPECT_EQ(GameData::guanka, 1);
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::max_score, 0);
    EXPECT_EQ(GameData::timeValue, 60);
    EXPECT_EQ(GameData::money, 999);
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_FALSE(GameData::is_remove);
    EXPECT_FALSE(GameData::isDie);
    EXPECT_FALSE(GameData::isPause);
    EXPECT_TRUE(GameData::isCanComplet);
    EXPECT_TRUE(GameData::isCanBuyXianShi);
    EXPECT_FALSE(GameData::isPlayToMoney);
    EXPECT_FALSE(GameData::isOffMusic);
    EXPECT_FALSE(GameData::isOffBackgroundMusic);
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 0);
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
    EXPECT_TRUE(GameData::getInstance()->getAllEffect().empty());
}

TEST_F(GameDataTest, GetInstanceAlwaysReturnsTheSharedInstance) {
    GameData* first = GameData::getInstance();
    EXPECT_EQ(first, GameData::getInstance());
    EXPECT_EQ(first, GameData::share);
}

TEST_F(GameDataTest, BlockListKeepsDuplicatesWhileSelectionRefusesThem) {
    stage::Ptr<Pop> a = Pop::create(1), b = Pop::create(2);
    GameData* data = GameData::getInstance();
    data->add_onePop_ofAllPop(a.get());
    data->add_onePop_ofAllPop(a.get());
    data->add_onePop_ofAllPop(b.get());
    data->add_onePop_ofClickPop(b.get());
    data->add_onePop_ofClickPop(a.get());
    // The second add of b is refused and does not move it, so the order stays b, a.
    data->add_onePop_ofClickPop(b.get());

    EXPECT_EQ(data->get_allPop(), (GameData::PopList{a, a, b}));
    EXPECT_EQ(data->get_ClickPop(), (GameData::PopList{b, a}));

    // Removes one entry per call: of a, a, b one a remains.
    data->remove_onePop_ofAllPop(a.get());
    EXPECT_EQ(data->get_allPop(), (GameData::PopList{a, b}));
    data->remove_onePop_ofClickPop(b.get());
    EXPECT_EQ(data->get_ClickPop(), (GameData::PopList{a}));
}

TEST_F(GameDataTest, RemovingWhatIsNotListedChangesNothing) {
    // Both blocks have colour 1, so the test shows that removal goes by identity and not by equal
    // colour.
    stage::Ptr<Pop> listed = Pop::create(1), stranger = Pop::create(1);
    stage::Ptr<Effect> spark = Effect::create(1), other = Effect::create(2);
    GameData* data = GameData::getInstance();
    data->add_onePop_ofAllPop(listed.get());
    data->add_onePop_ofClickPop(listed.get());
    data->addOneEffectToAllEffect(spark.get());

    data->remove_onePop_ofAllPop(stranger.get());
    data->remove_onePop_ofClickPop(stranger.get());
    data->removeOneOfAllEffect(other.get());

    EXPECT_EQ(data->get_allPop(), (GameData::PopList{listed}));
    EXPECT_EQ(data->get_ClickPop(), (GameData::PopList{listed}));
    EXPECT_EQ(data->getAllEffect(), (GameData::EffectList{spark}));
}

TEST_F(GameDataTest, ListsHoldReferencesSoBlocksOutliveTheirBoard) {
    placeBoard({"13"});
    // The raw pointer remains usable after the board drops its children because the block list
    // still owns the block.
    Pop* kept = pop(101);
    const int before = kept->referenceCount();
    board_->removeAllChildren();

    ASSERT_EQ(GameData::getInstance()->get_allPop_size(), 2);
    // Exactly one reference goes, the board's own.
    EXPECT_EQ(kept->referenceCount(), before - 1);
    EXPECT_EQ(kept->getColor(), 1);
    EXPECT_EQ(kept->getTag(), 101);
}

TEST_F(GameDataTest, CopiesKeepTheirOwnReferencesWhileTheListChanges) {
    placeBoard({"12"});
    // Takes the board's references away, leaving those of the list and of the copy made below.
    board_->removeAllChildren();
    GameData* data = GameData::getInstance();
    GameData::PopList copy = data->get_allPop();
    // Walks the copy, not the list, because the removals change the list during the loop.
    for (const auto& p : copy) data->remove_onePop_ofAllPop(p.get());

    EXPECT_EQ(data->get_allPop_size(), 0);
    ASSERT_EQ(copy.size(), 2u);
    // Still alive through the copy (ASan would flag a freed block here).
    EXPECT_EQ(copy[0]->getColor(), 1);
    EXPECT_EQ(copy[1]->getColor(), 2);
    // One reference left means that the copy is now the sole owner.
    EXPECT_EQ(copy[1]->referenceCount(), 1);
}

TEST_F(GameDataTest, EmptyingListsGivesUpTheirReferences) {
    placeBoard({"11"});
    GameData* data = GameData::getInstance();
    // Puts the block in both lists, so emptying them must release two references.
    data->add_onePop_ofClickPop(pop(101));
    Pop* block = pop(101);
    const int held = block->referenceCount();

    data->remove_allPop_ofClickPop();
    data->remove_allPop_ofAllPop();

    // The board still owns the block, which keeps the pointer valid for this read.
    EXPECT_EQ(block->referenceCount(), held - 2);
    EXPECT_EQ(data->get_ClickPop_size(), 0);
    EXPECT_EQ(data->get_allPop_size(), 0);
}
