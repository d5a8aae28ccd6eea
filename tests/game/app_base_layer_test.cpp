/*
 * Checks that an open BaseLayer dialog keeps touches from the scene beneath it while its own
 * button still works. The fixture runs a scene holding a touch counter and, above it, a dialog
 * with one button, then sends touches through the director. Each test compares three traces: the
 * counter, the button's events and the "touch menu" log lines. The log is cleared as the last step
 * of set-up, so those lines count from zero.
 */
#include "app/BaseLayer.h"

#include "app_test_support.h"
#include "stage/ui/Widget.h"

namespace {

// A full-screen touch target drawn beneath the dialog, like the board or a scene's buttons.
class Beneath : public stage::Node {
  public:
    int touches = 0;
    void onEnter() override {
        stage::Node::onEnter();
        auto listener = stage::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](stage::Touch*, stage::Event*) {
            ++touches;
            // Returning true claims the touch, as a real button or board would.
            return true;
        };
        // Scene-graph priority makes the drawing order decide who is asked first, so the dialog
        // above gets the touch before this node does.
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
        // onEnter runs again when the dialog is put back into a scene, and by then rootNode
        // already has a parent; adding it a second time must be avoided.
        if (!rootNode->getParent()) addChild(rootNode);
    }
};

class BaseLayerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = stage::Scene::create();
        beneath_ = stage::makeRef<Beneath>();
        scene_->addChild(beneath_);
        run(scene_);
        dialog_ = stage::createWith<Dialog>();
        scene_->addChild(dialog_, 10);
        frames();
        stage::Log::clear();
    }

    stage::Ptr<stage::Scene> scene_;
    stage::Ptr<Beneath> beneath_;
    stage::Ptr<Dialog> dialog_;
};

TEST_F(BaseLayerTest, TouchesBesideTheDialogsButtonsReachNothingBeneath) {
    // The button covers x 220 to 420 and y 518 to 618. The first two points lie near screen
    // corners, (320, 700) is above the button and (100, 568) is to its left.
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
    // The fifth move reaches (150, 200), where the touch ends. The whole path stays clear of the
    // button, so only the blocker can log.
    for (int i = 1; i <= 5; ++i) director_->touchMoved({50.f + 20 * i, 50.f + 30 * i});
    director_->touchEnded({150, 200});
    frames();
    EXPECT_EQ(logCount("touch menu"), 1);
    EXPECT_EQ(beneath_->touches, 0);
}

TEST_F(BaseLayerTest, OnceTheDialogIsClosedTouchesReachTheSceneAgain) {
    dialog_->removeFromParent(true);
    frames();
    tap({10, 10});
    EXPECT_EQ(beneath_->touches, 1);
    EXPECT_EQ(logCount("touch menu"), 0);
}

TEST_F(BaseLayerTest, ADialogThatEntersAgainStillLogsOncePerTouch) {
    // dialog_ still holds a reference, so the layer survives its removal. Adding it again runs
    // onEnter a second time, and a blocker registered twice would show up as two log lines.
    dialog_->removeFromParent(false);
    scene_->addChild(dialog_, 10);
    frames();
    tap({10, 10});
    EXPECT_EQ(logCount("touch menu"), 1);
    EXPECT_EQ(beneath_->touches, 0);
}

}  // namespace
