#include "store/ShopLayer.h"

#include "app/SceneFactory.h"
#include "stage/Sprite.h"
#include "store/GameStone.h"
#include "support/StoreFixture.h"

namespace {

class ShopLayerTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        shop_ = stage::ptr_cast<ShopLayer>(SceneFactory::createLayer(LayerTag::Shop));
        ASSERT_NE(shop_, nullptr);
        scene_->addChild(shop_);
        frames();
    }

    void buy(const char* button) {
        ASSERT_TRUE(tapIn(shop_.get(), button)) << button;
        settlePayments();
    }

    // Returns the number the shop's gem counter shows, read from its digit images.
    int counter() {
        auto* stone = dynamic_cast<GameStone*>(findDeep(shop_.get(), "GameStone"));
        if (!stone) return -1;
        int n = 0;
        for (int k = 0;
             auto* digit = dynamic_cast<stage::Sprite*>(stone->getChildByTag(GameStone::kDigitTag + k));
             ++k) {
            const auto& file = digit->getTextureFile();
            n = n * 10 + (file[file.size() - 5] - '0');
        }
        return n;
    }

    stage::Ptr<ShopLayer> shop_;
};

TEST_F(ShopLayerTest, EachPackageAsksForItsProductAndGrantsItsGems) {
    struct Case {
        const char* button;
        int tag;
        int code;
        int gems;
    };
    const Case cases[] = {{"Button_2Y", 1, 5, 30},
                          {"Button_6Y", 2, 6, 100},
                          {"Button_8Y", 3, 7, 130},
                          {"Button_10Y", 4, 8, 160}};
    std::vector<int> codes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(findDeep(shop_.get(), c.button)->getTag(), c.tag);
        const int before = gems();
        buy(c.button);
        codes.push_back(c.code);
        EXPECT_EQ(requested(), codes);
        EXPECT_EQ(gems(), before + c.gems);
        EXPECT_EQ(counter(), before + c.gems) << "the counter follows at once";
        EXPECT_EQ(shop_->getPendingPackage(), c.tag);
        EXPECT_NE(shop_->getParent(), nullptr) << "the shop stays open";
    }
}

TEST_F(ShopLayerTest, TheCounterShowsTheGemsOnOpening) {
    EXPECT_EQ(counter(), 36);
    UserData::getInstance()->addUserStone(-30);
    EXPECT_EQ(counter(), 6);
}

TEST_F(ShopLayerTest, AFailedOrCancelledPaymentGrantsNothing) {
    for (int result : {1, 2}) {
        answerWith(result);
        buy("Button_10Y");
        EXPECT_EQ(gems(), 36) << result;
        EXPECT_NE(shop_->getParent(), nullptr);
    }
}

TEST_F(ShopLayerTest, OnePaymentIsGrantedOnceHoweverManyResultsFollow) {
    buy("Button_2Y");
    postResult(0);
    EXPECT_EQ(gems(), 66);
}

TEST_F(ShopLayerTest, AResultNobodyInTheShopAskedForGrantsNothing) {
    postResult(0);
    EXPECT_EQ(gems(), 36);
}

TEST_F(ShopLayerTest, ASecondPressBeforeTheAnswerDoesNotChargeAgain) {
    sfunityoffline::setPayDelay(0.3);
    ASSERT_TRUE(tapIn(shop_.get(), "Button_2Y"));
    ASSERT_TRUE(tapIn(shop_.get(), "Button_10Y"));
    settlePayments();
    EXPECT_EQ(requested(), std::vector<int>{5});
    EXPECT_EQ(gems(), 66);
}

TEST_F(ShopLayerTest, ClosingWithoutBuyingGrantsNothing) {
    EXPECT_EQ(shop_->getPendingPackage(), ShopLayer::kNoPackage);
    ASSERT_TRUE(tapIn(shop_.get(), "Button_close"));
    EXPECT_EQ(shop_->getPendingPackage(), 0);
    EXPECT_EQ(shop_->getParent(), nullptr);
    EXPECT_EQ(gems(), 36);
    EXPECT_TRUE(requested().empty());
}

TEST_F(ShopLayerTest, AWaitingShopClosesOnlyAfterTheWaitAndALateSuccessStillGrants) {
    sfunityoffline::setPayDelay(60);  // the library keeps its answer back
    ASSERT_TRUE(tapIn(shop_.get(), "Button_8Y"));
    const int order = lastOrder();
    ASSERT_TRUE(tapIn(shop_.get(), "Button_close"));
    ASSERT_TRUE(tapIn(shop_.get(), "Button_10Y"));
    EXPECT_NE(shop_->getParent(), nullptr) << "a waiting shop cannot be left";
    EXPECT_EQ(lastOrder(), order) << "nor can it ask again";
    EXPECT_LT(shop_->getChildren().front()->getChildByName("8Y")->getChildByName("Button_8Y")->getOpacity(),
              255)
        << "its buttons are dimmed";
    waitUntilLeavable();
    ASSERT_TRUE(tapIn(shop_.get(), "Button_close"));
    EXPECT_EQ(shop_->getParent(), nullptr);
    shop_.reset();
    frames();
    answerOrder(order, 0);
    EXPECT_EQ(gems(), 36 + 130);
    EXPECT_EQ(stage::NotificationCenter::getInstance()->observerCount("BuyResult"), 0u);
}

TEST_F(ShopLayerTest, ButtonsClickOnTouchBegan) {
    takeEffects();
    ASSERT_TRUE(tapIn(shop_.get(), "Button_close"));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
}

}  // namespace
