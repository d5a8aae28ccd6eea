/*
 * Tests BaseLayer through small dialogs placed on a running scene. The first group lays a dialog
 * with one button over a node that counts touches, then taps on and beside the button and reads
 * the count, the button's events and the log to see where each touch ended up. The second group
 * loads a layout and follows it, its bound buttons and one observed notification while the dialog
 * leaves the scene and enters again. Both fixtures add the dialog before the test body runs, so
 * its first onEnter is already over by then.
 */
#include "app/BaseLayer.h"

#include "stage/NotificationCenter.h"
#include "stage/ui/Widget.h"
#include "support/GameFixture.h"

namespace {

// A full-screen touch target drawn beneath the dialog, like the board or a scene's buttons.
class Beneath : public stage::Node {
  public:
    int touches = 0;
    void onEnter() override {
        stage::Node::onEnter();
        auto listener = stage::EventListenerTouchOneByOne::create();
        // The count goes up in the began callback, so a touch stopped by something in front leaves
        // it unchanged.
        listener->onTouchBegan = [this](stage::Touch*, stage::Event*) {
            ++touches;
            return true;
        };
        stage::Director::getInstance()->eventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                 this);
    }
};

// A dialog with one button at (320, 568), 200 × 100.
class Dialog : public BaseLayer {
  public:
    std::vector<stage::ui::TouchEventType> presses;
    bool init() override {
        if (!BaseLayer::init()) return false;
        rootNode = stage::Node::create();
        auto button = stage::ui::Widget::create();
        button->setContentSize({200, 100});
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(320, 568);
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](stage::Ref*, stage::ui::TouchEventType t) { presses.push_back(t); });
        rootNode->addChild(button);
        return true;
    }
    void onEnter() override {
        BaseLayer::onEnter();
        // The dialog can enter more than once, and after removeFromParent(false) rootNode is still
        // its child. Without this check the second entry would add a node that already has a
        // parent.
        if (!rootNode->getParent()) addChild(rootNode);
    }
};

class BaseLayerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = stage::Scene::create();
        beneath_ = stage::makeRef<Beneath>();
        scene_->addChild(beneath_);
        run(scene_);
        dialog_ = stage::createWith<Dialog>();
        // The z-order of 10 puts the dialog in front of beneath_, which was added without one, so
        // the dialog is offered each touch first.
        scene_->addChild(dialog_, 10);
        frames();
        // Clearing comes last so that lines logged during set-up do not enter the counts the tests
        // make.
        stage::Log::clear();
    }

    stage::Ptr<stage::Scene> scene_;
    stage::Ptr<Beneath> beneath_;
    stage::Ptr<Dialog> dialog_;
};

TEST_F(BaseLayerTest, TouchesBesideTheDialogsButtonsReachNothingBeneath) {
    // The button is centred on (320, 568), so it covers x 220..420 and y 518..618. The third point
    // misses it by 82 in y and the fourth by 120 in x, while the first two are far from it in both
    // directions.
    const stage::Vec2 points[] = {{10, 10}, {630, 1120}, {320, 700}, {100, 568}};
    for (auto p : points) tap(p);
    EXPECT_EQ(beneath_->touches, 0);
    EXPECT_TRUE(dialog_->presses.empty());
    EXPECT_EQ(logCount("touch menu"), 4) << "one line per touch";
}

TEST_F(BaseLayerTest, TheDialogsOwnButtonsStillWorkAndTheBlockerStaysQuiet) {
    tap({320, 568});
    using T = stage::ui::TouchEventType;
    EXPECT_EQ(dialog_->presses, (std::vector<T>{T::BEGAN, T::ENDED}));
    EXPECT_EQ(beneath_->touches, 0);
    EXPECT_EQ(logCount("touch menu"), 0);
}

TEST_F(BaseLayerTest, ATouchThatMovesAroundLogsOnce) {
    director_->touchBegan({50, 50});
    // The moves run from (70, 80) at i = 1 to (150, 200) at i = 5. They stay left of the button's
    // edge at x = 220, so the whole gesture belongs to the blocker.
    for (int i = 1; i <= 5; ++i) director_->touchMoved({50.f + 20 * i, 50.f + 30 * i});
    director_->touchEnded({150, 200});
    frames();
    EXPECT_EQ(logCount("touch menu"), 1);
    EXPECT_EQ(beneath_->touches, 0);
}

TEST_F(BaseLayerTest, OnceTheDialogIsClosedTouchesReachTheSceneAgain) {
    // dialog_ still holds a reference, so the dialog outlives its removal. Touches must get
    // through because it left the scene, not because it was destroyed.
    dialog_->removeFromParent(true);
    frames();
    tap({10, 10});
    EXPECT_EQ(beneath_->touches, 1);
    EXPECT_EQ(logCount("touch menu"), 0);
}

TEST_F(BaseLayerTest, ADialogThatEntersAgainStillLogsOncePerTouch) {
    // Passing false skips the cleanup so that the same dialog can enter again, and dialog_ keeps
    // it alive in between. A touch listener left over from the first entry would show up as a
    // second log line.
    dialog_->removeFromParent(false);
    scene_->addChild(dialog_, 10);
    frames();
    tap({10, 10});
    EXPECT_EQ(logCount("touch menu"), 1);
    EXPECT_EQ(beneath_->touches, 0);
}

// A dialog built the way every dialog of the game is: the pause dialog's layout, its close button
// bound by name and tag, and one notification observed while it is on the stage.
class LayoutDialog : public BaseLayer {
  public:
    static constexpr int kCloseTag = 7;
    static constexpr const char* kPing = "Ping";

    std::vector<std::pair<int, stage::ui::TouchEventType>> presses;
    std::vector<int> pings;
    stage::ui::Button* bound = nullptr;
    stage::ui::Button* missing = nullptr;
    int entries = 0;

    // The result of loadLayout is the result of init, so a layout that cannot be read makes
    // createWith return null.
    bool init() override { return loadLayout("Stop.csb"); }
    void onEnter() override {
        BaseLayer::onEnter();
        ++entries;
        showLayout();
        // Binding is repeated on every entry, so bound and missing hold the result of the latest
        // one.
        bound = bindButton("Button_close", kCloseTag, &LayoutDialog::press);
        missing = bindButton("Button_nowhere", kCloseTag + 1, &LayoutDialog::press);
        observeUntilExit(kPing, [this](stage::Ref* object) {
            auto* value = dynamic_cast<stage::Integer*>(object);
            // A notification that carries no Integer is recorded as -1 rather than dropped, so a
            // test would still see it.
            pings.push_back(value ? value->getValue() : -1);
        });
    }
    void press(stage::Ref* sender, stage::ui::TouchEventType type) {
        auto* node = dynamic_cast<stage::Node*>(sender);
        presses.emplace_back(node ? node->getTag() : -1, type);
    }
    stage::Node* root() const { return rootNode.get(); }
    void stopNow() { stopObserving(); }
};

class NoLayoutDialog : public BaseLayer {
  public:
    bool init() override { return loadLayout("NoSuchDialog.csb"); }
};

class BaseLayerHelpersTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = stage::Scene::create();
        run(scene_);
        dialog_ = stage::createWith<LayoutDialog>();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use dialog_ without checking it.
        ASSERT_NE(dialog_, nullptr);
        scene_->addChild(dialog_, 10);
        frames();
    }

    void ping(int value) {
        // The local pointer keeps the Integer alive while it is posted, since the centre is handed
        // only a raw pointer.
        auto object = stage::Integer::create(value);
        stage::NotificationCenter::getInstance()->postNotification(LayoutDialog::kPing, object.get());
    }

    size_t observers() const {
        return stage::NotificationCenter::getInstance()->observerCount(LayoutDialog::kPing);
    }

    stage::Ptr<stage::Scene> scene_;
    stage::Ptr<LayoutDialog> dialog_;
};

TEST_F(BaseLayerHelpersTest, TheLayoutIsShownOnceEvenWhenTheDialogEntersAgain) {
    ASSERT_NE(dialog_->root(), nullptr);
    EXPECT_EQ(dialog_->root()->getParent(), dialog_.get());
    dialog_->removeFromParent(false);
    scene_->addChild(dialog_, 10);
    frames();
    EXPECT_EQ(dialog_->entries, 2);
    // Two entries and still one child: showLayout did not add the layout a second time.
    EXPECT_EQ(dialog_->getChildrenCount(), 1u);
    EXPECT_EQ(dialog_->root()->getParent(), dialog_.get());
}

TEST_F(BaseLayerHelpersTest, ADialogWhoseLayoutCannotBeReadIsNotMade) {
    EXPECT_EQ(stage::createWith<NoLayoutDialog>(), nullptr);
}

TEST_F(BaseLayerHelpersTest, ABoundButtonCarriesItsTagAndReachesTheDialogsHandler) {
    ASSERT_NE(dialog_->bound, nullptr);
    EXPECT_EQ(dialog_->bound->getName(), "Button_close");
    EXPECT_EQ(dialog_->bound->getTag(), LayoutDialog::kCloseTag);
    tap(centreOf(dialog_->bound));
    using T = stage::ui::TouchEventType;
    const std::vector<std::pair<int, T>> expected = {{LayoutDialog::kCloseTag, T::BEGAN},
                                                     {LayoutDialog::kCloseTag, T::ENDED}};
    EXPECT_EQ(dialog_->presses, expected);
}

TEST_F(BaseLayerHelpersTest, AButtonTheLayoutLacksBindsNothingAndIsLogged) {
    EXPECT_EQ(dialog_->missing, nullptr);
    // The entry in SetUp has already tried this binding once. With the log cleared, the single
    // expected line comes from the second entry alone.
    stage::Log::clear();
    dialog_->removeFromParent(false);
    scene_->addChild(dialog_, 10);
    frames();
    EXPECT_EQ(logCount("layout has no button Button_nowhere"), 1);
}

TEST_F(BaseLayerHelpersTest, ANotificationIsObservedOnlyWhileTheDialogIsOnTheStage) {
    ping(1);
    EXPECT_EQ(dialog_->pings, std::vector<int>{1});

    dialog_->removeFromParent(false);
    // No frame runs between the removal and this count, so the observer has to go during the exit
    // itself.
    EXPECT_EQ(observers(), 0u);
    ping(2);
    EXPECT_EQ(dialog_->pings, std::vector<int>{1}) << "off the stage the dialog hears nothing";

    scene_->addChild(dialog_, 10);
    frames();
    ping(3);
    // An observer left over from the first entry would have put the 3 in twice.
    EXPECT_EQ(dialog_->pings, (std::vector<int>{1, 3})) << "entering again observes once, not twice";
    EXPECT_EQ(observers(), 1u);
}

TEST_F(BaseLayerHelpersTest, StoppingByHandEndsTheObservationOnTheStage) {
    // The dialog stays in the scene here, so the observer disappears through stopObserving and not
    // through an exit.
    dialog_->stopNow();
    EXPECT_EQ(observers(), 0u);
    ping(4);
    EXPECT_TRUE(dialog_->pings.empty());
}

}  // namespace
