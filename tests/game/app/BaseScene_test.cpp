/*
 * Presses the back key on a running BaseScene and reads the outcome from the children at z-order
 * 12, the director's ended flag and the save file. Until the value pack is owned the key opens and
 * closes that dialog; afterwards it leads to an exit question whose answer is set beforehand
 * through sfunityoffline.
 */
#include "app/BaseScene.h"

#include "support/GameFixture.h"

namespace {

class BaseSceneTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = BaseScene::create();
        ASSERT_NE(scene_, nullptr);
        run(scene_);
    }

    // Children added at the value pack's z-order.
    std::vector<stage::Node*> packs() const {
        std::vector<stage::Node*> out;
        // The result holds plain pointers that do not keep the children alive, so the tests call
        // packs() anew after each key press.
        for (const auto& child : scene_->getChildren())
            if (child->getLocalZOrder() == 12) out.push_back(child.get());
        return out;
    }

    stage::Ptr<BaseScene> scene_;
};

TEST_F(BaseSceneTest, BackKeyOpensTheValuePackAboveEverythingAndASecondPressClosesIt) {
    // The second round shows that a pack closed by the key can be opened by it again.
    for (int round = 0; round < 2; ++round) {
        director_->keyReleased(stage::KEY_BACK);
        frames();
        ASSERT_EQ(packs().size(), 1u);
        EXPECT_EQ(packs().back()->typeName(), "ChaoZhiLibaoLayer");
        director_->keyReleased(stage::KEY_BACK);
        frames();
        EXPECT_TRUE(packs().empty()) << "never a second copy to buy twice";
    }
}

TEST_F(BaseSceneTest, OtherKeysAreIgnored) {
    size_t before = scene_->getChildrenCount();
    for (int key : {0, 5, 7, 42}) director_->keyReleased(key);
    frames();
    EXPECT_EQ(scene_->getChildrenCount(), before);
    EXPECT_FALSE(director_->isEnded());
}

TEST_F(BaseSceneTest, OnceTheValuePackIsOwnedBackKeyAsksToExitAndYesQuits) {
    UserData::getInstance()->setIsBuyChaozi(true);
    const std::string saved = director_->files().getWritablePath() + "popData.plist";

    // No is tried before Yes because Yes ends the director.
    sfunityoffline::setExitMode(sfunityoffline::ExitMode::No);
    director_->keyReleased(stage::KEY_BACK);
    settlePayments();
    EXPECT_TRUE(packs().empty());
    EXPECT_FALSE(director_->isEnded());
    EXPECT_FALSE(std::filesystem::exists(saved));

    sfunityoffline::setExitMode(sfunityoffline::ExitMode::Yes);
    director_->keyReleased(stage::KEY_BACK);
    settlePayments();
    EXPECT_TRUE(packs().empty());
    EXPECT_TRUE(director_->isEnded());
    EXPECT_FALSE(std::filesystem::exists(saved)) << "off the board there is no level to keep";
}

}  // namespace
