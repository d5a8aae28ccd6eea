/*
 * Exercises the sign-in dialog from opening to closing: the free daily claim, the paid claim of
 * all seven days, and the wheel offered on the way out. Claims are judged by the difference in
 * goods and by the two stored keys, the cycle position LeiJiDenglu and the day's mark IsMarktoday.
 * The dialog reads both when it opens, so tests set them before open(). Payment results arrive
 * through the fixture, at once, delayed or after the dialog has gone.
 */
#include "rewards/MarkLayer.h"

#include "main/GameControl.h"
#include "profile/ProductGoods.h"
#include "stage/Clock.h"
#include "support/RewardsFixture.h"

namespace {

class MarkLayerTest : public RewardsTest {
  protected:
    // Opens the sign-in on the scene, as the mode choice does.
    MarkLayer* open() {
        auto dialog = MarkLayer::create();
        EXPECT_NE(dialog, nullptr);
        scene_->addChild(dialog);
        frames();
        // Keeps the dialog alive after it leaves the scene, so a test can still ask whether it is
        // open or send it a late touch.
        dialog_ = dialog;
        return dialog.get();
    }

    stage::ui::Widget* widget(const std::string& name) {
        return dynamic_cast<stage::ui::Widget*>(findDeep(dialog_.get(), name));
    }

    // A button counts as usable when it is both shown and touchable; one that is absent counts as
    // unusable.
    bool usable(const std::string& name) {
        auto* w = widget(name);
        return w && w->isVisible() && w->isTouchEnabled();
    }

    // The check marks shown, by day.
    std::vector<int> marksShown() {
        std::vector<int> shown;
        for (int i = 0; i < 7; ++i)
            if (widget("Icon_duihao_" + std::to_string(i))->isVisible()) shown.push_back(i);
        return shown;
    }

    // The first n day indices, so days(3) is {0, 1, 2}: the marks expected when the cycle position
    // is 3.
    static std::vector<int> days(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(i);
        return out;
    }

    // The wheels on the scene.
    long wheels() {
        const auto& children = scene_->getChildren();
        return std::count_if(children.begin(), children.end(), [](const auto& c) {
            return dynamic_cast<TurntableSystem*>(c.get()) != nullptr;
        });
    }

    // Goes by the parent, because dialog_ stays non-null after the dialog has been closed.
    bool isOpen() const { return dialog_ && dialog_->getParent() == scene_.get(); }

    stage::Ptr<MarkLayer> dialog_;
};

TEST_F(MarkLayerTest, ButtonsGetTheirTags) {
    open();
    const std::pair<const char*, int> tags[] = {{"Button_close", 0}, {"Button_qblq", 1}, {"Button_lqjl", 2}};
    for (const auto& [name, tag] : tags) {
        ASSERT_NE(widget(name), nullptr) << name;
        EXPECT_EQ(widget(name)->getTag(), tag) << name;
    }
}

TEST_F(MarkLayerTest, AFirstTimePlayerClaimsTenGemsAndTheButtonsSwap) {
    open();
    EXPECT_TRUE(usable("Button_lqjl"));
    EXPECT_FALSE(usable("Button_qblq"));
    EXPECT_TRUE(marksShown().empty());

    const Goods before = goods();
    ASSERT_TRUE(tapIn(dialog_.get(), "Button_lqjl"));
    EXPECT_EQ(goods() - before, (Goods{10, 0, 0, 0}));
    EXPECT_EQ(marksShown(), days(1));
    EXPECT_FALSE(usable("Button_lqjl"));
    EXPECT_TRUE(usable("Button_qblq"));
    EXPECT_EQ(settings().getIntegerForKey("LeiJiDenglu"), 1);
    EXPECT_TRUE(settings().getBoolForKey("IsMarktoday"));
    EXPECT_TRUE(isOpen()) << "the dialog stays open after a claim";
    // The daily claim is free, so no product may have been asked for.
    EXPECT_TRUE(requested().empty());
}

TEST_F(MarkLayerTest, EachDayOfTheCycleGrantsItsRewardOnceAndTheEighthDayStartsOver) {
    const Goods rewards[] = {{10, 0, 0, 0}, {0, 2, 0, 0}, {20, 0, 0, 0},  {0, 0, 3, 0},
                             {50, 0, 0, 0}, {0, 0, 0, 4}, {100, 0, 0, 0}, {10, 0, 0, 0}};
    // After the seventh day the position does not go on to 8: the eighth claim pays the first
    // day's 10 gems again and leaves 1.
    const int counterAfter[] = {1, 2, 3, 4, 5, 6, 7, 1};
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE("day " + std::to_string(day + 1));
        director_->setClock(std::make_unique<stage::FixedClock>(stage::LocalDate{2026, 3, 1 + day}));
        // Each new date must count as a first load of the day, or the claim button would not be
        // there to tap.
        ASSERT_TRUE(GameControl::getInstance()->IsFistLoadGameToday());
        open();
        const Goods before = goods();
        ASSERT_TRUE(tapIn(dialog_.get(), "Button_lqjl"));
        // A stale press on the swapped-out button, as a quick double tap could make.
        dialog_->touchEvent(widget("Button_lqjl"), stage::ui::TouchEventType::ENDED);
        EXPECT_EQ(goods() - before, rewards[day]);
        EXPECT_EQ(settings().getIntegerForKey("LeiJiDenglu"), counterAfter[day]);
        EXPECT_EQ(marksShown(), days(counterAfter[day]));
        ASSERT_TRUE(tapIn(dialog_.get(), "Button_close"));
        // The wheel the close offers stays out of the way here.
        for (const auto& child : std::vector(scene_->getChildren()))
            if (dynamic_cast<TurntableSystem*>(child.get())) scene_->removeChild(child.get());
    }
}

TEST_F(MarkLayerTest, ReopeningOnTheSameDayShowsTheClaimedDaysAndOnlyTheClaimAllButton) {
    settings().setIntegerForKey("LeiJiDenglu", 4);
    settings().setBoolForKey("IsMarktoday", true);
    open();
    EXPECT_EQ(marksShown(), days(4));
    EXPECT_FALSE(usable("Button_lqjl"));
    EXPECT_TRUE(usable("Button_qblq"));
}

TEST_F(MarkLayerTest, ClaimAllAsksForProductFourAndGrantsTheWholeCalendarOnlyOnSuccess) {
    struct Case {
        int result;
        Goods granted;
    };
    // Result 0 is the success and pays the sum of the seven days, 180 gems and 2, 3 and 4 props.
    // Results 1 and 2 pay nothing but close the dialog too.
    const Case cases[] = {{0, {180, 2, 3, 4}}, {1, {}}, {2, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("result " + std::to_string(c.result));
        settings().setIntegerForKey("LeiJiDenglu", 2);
        // With the day marked as claimed, the dialog shows the claim-all button instead of the
        // daily one.
        settings().setBoolForKey("IsMarktoday", true);
        answerWith(c.result);
        open();
        const Goods before = goods();
        const size_t asked = requested().size();
        ASSERT_TRUE(tapIn(dialog_.get(), "Button_qblq"));
        settlePayments();
        EXPECT_EQ(requested().size(), asked + 1);
        EXPECT_EQ(requested().back(), codeOf(ProductId::AllSignInDays));
        EXPECT_EQ(goods() - before, c.granted);
        EXPECT_EQ(settings().getIntegerForKey("LeiJiDenglu"), 2) << "the cycle position is untouched";
        EXPECT_TRUE(settings().getBoolForKey("IsMarktoday"));
        EXPECT_FALSE(isOpen()) << "any result of its own closes the dialog";
        EXPECT_EQ(wheels(), 1) << "and offers the unused wheel";
        // Takes the offered wheel away, so the count of 1 holds for the next case as well.
        scene_->removeAllChildren();
    }
}

TEST_F(MarkLayerTest, OnePurchaseGrantsOnceAndASecondPressDoesNotChargeAgain) {
    settings().setBoolForKey("IsMarktoday", true);
    // The delay leaves the first purchase unanswered while the second press arrives.
    sfunityoffline::setPayDelay(0.3);
    open();
    const Goods before = goods();
    ASSERT_TRUE(tapIn(dialog_.get(), "Button_qblq"));
    ASSERT_TRUE(tapIn(dialog_.get(), "Button_qblq"));
    settlePayments();
    // A further success after the purchase has been settled must not pay a second time.
    postResult(0);
    EXPECT_EQ(requested(), std::vector<int>{codeOf(ProductId::AllSignInDays)});
    EXPECT_EQ(goods() - before, (Goods{180, 2, 3, 4}));
}

// No purchase was started here, so the results belong to someone else. Taking them for its own
// would give away the whole calendar.
TEST_F(MarkLayerTest, AResultTheDialogDidNotAskForNeitherGrantsNorCloses) {
    open();
    const Goods before = goods();
    postResult(0);
    postResult(1);
    EXPECT_EQ(goods(), before);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(wheels(), 0);
}

TEST_F(MarkLayerTest, ALateSuccessAfterTheWaitWasGivenUpStillGrantsAllSevenDays) {
    settings().setBoolForKey("IsMarktoday", true);
    // Long enough that no answer comes while the dialog waits.
    sfunityoffline::setPayDelay(60);
    open();
    const Goods before = goods();
    ASSERT_TRUE(tapIn(dialog_.get(), "Button_qblq"));
    ASSERT_TRUE(tapIn(dialog_.get(), "Button_close"));
    EXPECT_TRUE(isOpen()) << "the dialog waits for its answer";
    // The first close was refused because of the pending order; from here on the dialog may be
    // left without its answer.
    waitUntilLeavable();
    ASSERT_TRUE(tapIn(dialog_.get(), "Button_close"));
    EXPECT_FALSE(isOpen());
    // Gives up the test's own reference, so the late grant cannot depend on the dialog. The
    // observer count of 0 at the end shows that nothing was left listening for it.
    dialog_.reset();
    frames();
    // Answers the order made before the dialog closed, which pays its 180 gems and props all the
    // same.
    answerOrder(lastOrder(), 0);
    EXPECT_EQ(goods() - before, (Goods{180, 2, 3, 4}));
    EXPECT_EQ(stage::NotificationCenter::getInstance()->observerCount("BuyResult"), 0u);
}

TEST_F(MarkLayerTest, ClosingOffersTheWheelOnlyWhileItIsUnusedToday) {
    // Pairs of spins used and wheels expected. Zero or less counts as unused, so -1 still brings
    // the wheel.
    const std::pair<int, long> cases[] = {{0, 1}, {-1, 1}, {1, 0}, {3, 0}};
    for (const auto& [spins, expected] : cases) {
        SCOPED_TRACE("spins used " + std::to_string(spins));
        settings().setIntegerForKey("DaZhuanPanUseNum", spins);
        open();
        ASSERT_TRUE(tapIn(dialog_.get(), "Button_close"));
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(wheels(), expected);
        scene_->removeAllChildren();
    }
}

TEST_F(MarkLayerTest, ButtonsClickOnTouchBegan) {
    open();
    // Empties the list of played sounds, so that whatever opening the dialog played is not
    // counted.
    takeEffects();
    ASSERT_TRUE(tapIn(dialog_.get(), "Button_lqjl"));
    // A whole tap gives one click, not one for the touch and another for the release.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
}

}  // namespace
