// Every gift pack grants exactly its bundle once for a successful payment of its own, and nothing for
// a failed or cancelled one or for a result it did not ask for.
#include "app/SceneFactory.h"
#include "store/BaseLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

// Used both for what the player holds and for the difference between two such states. The
// defaulted comparison looks at all four counts, so an unexpected prop fails a test just as
// missing gems do.
struct Bundle {
    int gems = 0, boom = 0, one = 0, all = 0;
    bool operator==(const Bundle&) const = default;
};

// One row of the table that drives the tests: how to open a pack, how to pay for it and what has
// to follow.
struct PackCase {
    LayerTag tag;
    const char* className;
    const char* payButton;
    int productCode;
    Bundle grant;           // what the player holds more afterwards (the treasure fee taken)
    const char* boughtKey;  // set true by the purchase; null for repeatable packs
};

// Two tests below pick rows by index, 1 and 6, so a new row belongs at the end. Three packs share
// product code 2, which means the code alone cannot tell which dialog asked. ChooseceneXSLB shows
// 170 because the fee of 10 is taken from its 180 gems in the same step.
const PackCase kPacks[] = {
    {LayerTag::ChaoZhiLibao, "ChaoZhiLibaoLayer", "Button_8Ygm", 10, {10, 2, 2, 2}, "IsBuyChaozi"},
    {LayerTag::DaLibao, "DaLibaoLayer", "Button_18Ygm", 9, {30, 5, 5, 5}, nullptr},
    {LayerTag::ShouChongLibao, "ShouChongLibaoLayer", "Button_qd", 0, {120, 0, 0, 0}, "IsBuyShouChong"},
    {LayerTag::XinShouLibao, "XinShouLiBaoLayer", "Button_qd", 1, {40, 0, 0, 0}, "IsBuyXinshou"},
    {LayerTag::XianShiLibao, "XianShiLibaoLayer", "Button_qd", 2, {180, 0, 0, 0}, nullptr},
    {LayerTag::ChooseceneXSLB, "ChooseceneXSLB", "Button_qd", 2, {170, 0, 0, 0}, nullptr},
    {LayerTag::AccountCommonGoOnXSLB, "AccountCommonGoOnXSLB", "Button_qd", 2, {180, 0, 0, 0}, nullptr},
};

// Holds each key named in the table, so a failed payment is checked against the keys of the other
// packs as well. A new one-time pack needs its key here too.
const char* const kBoughtKeys[] = {"IsBuyChaozi", "IsBuyShouChong", "IsBuyXinshou"};

class PackGrantsTest : public StoreTest {
  protected:
    Bundle holdings() {
        auto* p = UserData::getInstance();
        return {gems(), p->getBoomPropNum(), p->getChangeOneColorPropNum(), p->getChangeAllColorPropNum()};
    }

    // Later state minus earlier state, count by count, which makes it independent of the starting
    // balance.
    static Bundle gained(const Bundle& before, const Bundle& after) {
        return {after.gems - before.gems, after.boom - before.boom, after.one - before.one,
                after.all - before.all};
    }

    // Goes through the factory and compares the type name with the table, so a tag that builds the
    // wrong pack is noticed. Returns null if the layer is no pack at all.
    stage::Ptr<BaseLibaoLayer> open(const PackCase& c) {
        auto pack = stage::ptr_cast<BaseLibaoLayer>(SceneFactory::createLayer(c.tag));
        EXPECT_NE(pack, nullptr);
        if (!pack) return nullptr;
        EXPECT_EQ(pack->typeName(), c.className);
        scene_->addChild(pack, 5);
        frames();
        return pack;
    }

    // Updates scene_ along with the director, because both open and isOpen work with that member.
    void freshScene() {
        scene_ = BaseScene::create();
        director_->replaceScene(scene_);
        frames();
    }

    bool isOpen(const stage::Ptr<BaseLibaoLayer>& pack) {
        // Having a parent is not enough: a pack can still hang on a scene that is no longer
        // running.
        return pack->getParent() != nullptr && director_->getRunningScene() == scene_.get();
    }
};

TEST_F(PackGrantsTest, ASuccessfulPaymentGrantsTheBundleOnceAndClosesThePack) {
    for (const auto& c : kPacks) {
        SCOPED_TRACE(c.className);
        freshScene();  // a pack may have left for another scene
        auto pack = open(c);
        ASSERT_NE(pack, nullptr);
        // The list of orders grows through the whole loop, so each pass counts from its own start.
        const int requestsBefore = static_cast<int>(requested().size());
        const Bundle before = holdings();
        ASSERT_TRUE(tapIn(pack.get(), c.payButton));
        settlePayments();
        ASSERT_EQ(static_cast<int>(requested().size()), requestsBefore + 1);
        EXPECT_EQ(requested().back(), c.productCode);
        EXPECT_EQ(gained(before, holdings()), c.grant);
        EXPECT_EQ(pack->getParent(), nullptr);
        if (c.boughtKey) {
            EXPECT_TRUE(settings().getBoolForKey(c.boughtKey));
        }
        // This result comes without a new order. The pack has already been paid and closed, so the
        // gain must stay at one bundle.
        postResult(0);
        EXPECT_EQ(gained(before, holdings()), c.grant) << "a second result grants nothing more";
        frames();
    }
}

TEST_F(PackGrantsTest, AFailedOrCancelledPaymentChangesNoCounterAndNoKey) {
    for (const auto& c : kPacks) {
        // Result 1 is a failure and 2 a cancellation; both have to leave the pack open and ready
        // for another try.
        for (int result : {1, 2}) {
            SCOPED_TRACE(std::string(c.className) + " result " + std::to_string(result));
            auto pack = open(c);
            ASSERT_NE(pack, nullptr);
            const Bundle before = holdings();
            // Set before the tap, since the tap is what places the order.
            answerWith(result);
            ASSERT_TRUE(tapIn(pack.get(), c.payButton));
            settlePayments();
            EXPECT_EQ(holdings(), before);
            for (const char* key : kBoughtKeys) EXPECT_FALSE(settings().getBoolForKey(key)) << key;
            EXPECT_TRUE(isOpen(pack)) << "the player may pay again or close";
            // All passes share one scene here, so the pack is taken off by hand before the next
            // one opens.
            pack->removeFromParent();
        }
    }
}

TEST_F(PackGrantsTest, AResultAskedForByAnotherDialogGrantsNothing) {
    for (const auto& c : kPacks) {
        SCOPED_TRACE(c.className);
        auto pack = open(c);
        ASSERT_NE(pack, nullptr);
        const Bundle before = holdings();
        // No pay button was pressed, so this success belongs to no order of the open pack and must
        // be ignored.
        postResult(0);
        EXPECT_EQ(holdings(), before);
        EXPECT_TRUE(isOpen(pack));
        pack->removeFromParent();
    }
}

// Both packs are open but just the upper one has ordered. If the lower one took the answer too,
// the gain would be 180 + 30 = 210 gems and five of each prop.
TEST_F(PackGrantsTest, APackOverAnotherTakesOnlyItsOwnAnswer) {
    auto below = open(kPacks[1]);  // the big pack
    auto above = open(kPacks[6]);  // the continue dialog's limited-time pack
    const Bundle before = holdings();
    ASSERT_TRUE(tapIn(above.get(), "Button_qd"));
    settlePayments();
    EXPECT_EQ(gained(before, holdings()), (Bundle{180, 0, 0, 0}));
    EXPECT_EQ(above->getParent(), nullptr);
    EXPECT_NE(below->getParent(), nullptr);
}

TEST_F(PackGrantsTest, ADoublePressPaysOnce) {
    // Keeps the first order unanswered while the second press arrives; an immediate answer would
    // close the pack and leave nothing to press.
    sfunityoffline::setPayDelay(0.3);
    auto pack = open(kPacks[1]);
    ASSERT_TRUE(tapIn(pack.get(), "Button_18Ygm"));
    ASSERT_TRUE(tapIn(pack.get(), "Button_18Ygm"));
    settlePayments();
    // One entry, the big pack's product code 9; a second order would make it two.
    EXPECT_EQ(requested(), std::vector<int>{9});
}

}  // namespace
