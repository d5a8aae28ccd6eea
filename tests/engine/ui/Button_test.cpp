/*
 * Drives a button with touches sent through the director and checks the phases its listener
 * receives, the image it shows and which touches it lets through. The fixture supplies the button,
 * its parent panel and the phases list. A tap inside the button adds two entries to that list,
 * BEGAN and ENDED, which is what the size checks count on.
 */
#include "stage/ui/Widget.h"

#include <vector>

#include "stage/Events.h"
#include "support/WidgetFixture.h"

namespace stage::ui {
namespace {

TEST_F(WidgetTest, ButtonTakesItsSizeFromTheNormalImage) {
    EXPECT_EQ(button->getContentSize(), Size(200, 80));
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->currentImage(), "btn_normal.png");
}

TEST_F(WidgetTest, ATapReportsBeganThenEndedAndShowsThePressedImageWhileHeld) {
    director_->touchBegan({200, 300});
    EXPECT_EQ(button->currentImage(), "btn_pressed.png");
    EXPECT_TRUE(button->isHighlighted());
    director_->touchMoved({210, 305});
    director_->touchEnded({210, 305});
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::BEGAN, Phase::MOVED, Phase::ENDED}));
    EXPECT_EQ(button->currentImage(), "btn_normal.png");
}

TEST_F(WidgetTest, ReleasingOutsideOrLosingTheTouchIsACancel) {
    director_->touchBegan({200, 300});
    // The button is 200 wide, so one that covers x 200 cannot reach x 500. The move is still
    // reported as MOVED, and the release out there turns into CANCELED instead of ENDED.
    director_->touchMoved({500, 300});
    EXPECT_EQ(button->currentImage(), "btn_normal.png") << "no longer pressed once the finger left";
    director_->touchEnded({500, 300});
    director_->touchBegan({200, 300});
    director_->touchCancelled();
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::BEGAN, Phase::MOVED, Phase::CANCELED, Phase::BEGAN,
                                          Phase::CANCELED}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTest, AButtonSwallowsTheTouchItClaims) {
    int below = 0;
    auto listener = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    Ptr<Node> backdrop = Node::create();
    // The lower z order puts the backdrop behind the button, so the button is offered the touch
    // first.
    scene_->addChild(backdrop, -1);
    director_->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, backdrop.get());
    tap({200, 300});
    EXPECT_EQ(below, 0);
    tap({10, 10});
    EXPECT_EQ(below, 1) << "a touch outside the button goes on";
}

TEST_F(WidgetTest, AButtonIgnoresTouchesWhileItOrAnAncestorIsHiddenOrItIsOff) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so panel and button are
        // passed in as arguments.
        void (*set)(Node* panel, Button* button, bool on);
    } cases[] = {
        {"hidden", [](Node*, Button* b, bool on) { b->setVisible(on); }},
        {"parent hidden", [](Node* p, Button*, bool on) { p->setVisible(on); }},
        {"touch disabled", [](Node*, Button* b, bool on) { b->setTouchEnabled(on); }},
        {"disabled", [](Node*, Button* b, bool on) { b->setEnabled(on); }},
    };
    for (const auto& c : cases) {
        phases.clear();
        c.set(panel.get(), button.get(), false);
        tap({200, 300});
        EXPECT_TRUE(phases.empty()) << c.what;
        // Switching back on and getting both phases shows that the switch, not a missed position,
        // silenced the first tap.
        c.set(panel.get(), button.get(), true);
        tap({200, 300});
        EXPECT_EQ(phases.size(), 2u) << c.what << " and back on";
    }
}

TEST_F(WidgetTest, ADisabledButtonShowsItsDisabledImage) {
    button->setEnabled(false);
    EXPECT_EQ(button->currentImage(), "btn_disabled.png");
    // Renders a frame first, so lastFrame() holds commands drawn in the disabled state.
    frames();
    bool drawn = false;
    for (const auto& cmd : backend_->lastFrame().commands())
        drawn |= cmd.image.str().find("btn_disabled.png") != std::string::npos;
    EXPECT_TRUE(drawn);
}

TEST_F(WidgetTest, ACallbackMayRemoveItsOwnButton) {
    // This listener takes the place of the fixture's: were both called, one tap would leave four
    // phases, not two.
    button->addTouchEventListener([this](Ref* sender, Phase p) {
        phases.push_back(p);
        if (p == Phase::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    // With this reference gone, removeFromParent in the callback drops the panel's, the last one
    // held here, while the button is still reporting its touch.
    button.reset();  // only the panel holds it now
    tap({200, 300});
    EXPECT_EQ(phases.back(), Phase::ENDED);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    tap({200, 300});
    EXPECT_EQ(phases.size(), 2u) << "a removed button hears nothing more";
}

TEST_F(WidgetTest, PressedAndDisabledImagesDefaultToTheNormalOne) {
    Ptr<Button> plain = Button::create("btn_normal.png");
    ASSERT_TRUE(plain);
    scene_->addChild(plain);
    plain->setPosition(320, 900);
    director_->touchBegan({320, 900});
    EXPECT_EQ(plain->currentImage(), "btn_normal.png");
    director_->touchEnded({320, 900});
    plain->setEnabled(false);
    EXPECT_EQ(plain->currentImage(), "btn_normal.png");
}

TEST_F(WidgetTest, AButtonOrImageWithAMissingImageIsNotMade) {
    EXPECT_FALSE(Button::create("nope.png"));
    EXPECT_FALSE(ImageView::create("nope.png"));
    EXPECT_TRUE(logged("nope.png"));
}

}  // namespace
}  // namespace stage::ui
