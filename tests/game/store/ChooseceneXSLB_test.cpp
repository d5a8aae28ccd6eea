// The limited-time pack of a player short of the treasure fee starts the treasure mode.
#include "store/ChooseceneXSLB.h"

#include "app/SceneFactory.h"
#include "main/ChooseScene.h"
#include "main/GameControl.h"
#include "store/ShouChongLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

// Adding 5 - gems() sets the balance to exactly 5 whatever it was, which is too little for the
// treasure fee and makes the button offer this pack.
TEST_F(ModeChoicePacksTest, BuyingTheShortOfGemsPackPaysTheFeeAndStartsTheTreasureMode) {
    UserData::getInstance()->addUserStone(5 - gems());
    ASSERT_TRUE(tapIn(choose_.get(), "Button_dbms"));
    frames();
    stage::Ptr<BaseLibaoLayer> pack;
    // The cast picks the pack out among the other children of the scene; pack stays null if it did
    // not open.
    for (const auto& child : choose_->getChildren())
        if (auto p = stage::ptr_cast<ChooseceneXSLB>(child)) pack = p;
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getLocalZOrder(), 11);
    auto* caption = pack->getChildByName("Text_zsbz");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getPosition(), stage::Vec2(320, 773));
    ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
    settlePayments();
    frames();
    // The pack adds 180 and the fee takes 10 at once: 5 + 180 - 10 = 175.
    EXPECT_EQ(gems(), 175);
    EXPECT_EQ(GameData::mode, 2);
    EXPECT_EQ(runningContent(), "HelloWorld");
}

// With 36 - 30 = 6 gems the player is again short of the fee, and closing must leave those 6 gems
// and the mode untouched.
TEST_F(ModeChoicePacksTest, ClosingTheShortOfGemsPackRebuildsTheModeChoice) {
    UserData::getInstance()->addUserStone(-30);
    ASSERT_TRUE(tapIn(choose_.get(), "Button_dbms"));
    frames();
    auto* pack = findDeep(choose_.get(), "Button_qd");
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(tapIn(choose_.get(), "Button_close"));
    frames();
    EXPECT_EQ(runningContent(), "ChooseScene");
    // A rebuilt mode choice has the same content name, so only the different pointer tells it from
    // the old scene.
    EXPECT_NE(director_->getRunningScene(), choose_.get());
    EXPECT_EQ(gems(), 6);
    EXPECT_NE(GameData::mode, 2);
}

}  // namespace
