#pragma once
// A running board scene to open the result dialogs on, as the level end does, and helpers to press
// their buttons and read what they granted.

#include <string>

#include "app/BaseLayer.h"
#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "board/Pop.h"
#include "stage/ui/Widget.h"
#include "support/GameFixture.h"

class DialogTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    }

    // Starts a board of the given mode and lets it enter.
    void startBoard(int mode) {
        UserData::getInstance();
        GameData::mode = mode;
        auto scene = HelloWorld::createScene();
        if (director_->getRunningScene()) {
            director_->replaceScene(scene);
            frames();
        } else {
            run(scene);
        }
        board_ = HelloWorld::getInstance();
        ASSERT_NE(board_, nullptr);
    }

    // Opens the dialog for tag on the board layer at z-order 2, as the level end does.
    template <class Dialog>
    stage::Ptr<Dialog> open(LayerTag tag) {
        auto layer = SceneFactory::createLayer(tag);
        stage::Ptr<Dialog> dialog(dynamic_cast<Dialog*>(layer.get()));
        EXPECT_NE(dialog, nullptr) << "LayerTag " << static_cast<int>(tag);
        if (!dialog) return nullptr;
        board_->addChild(dialog, 2);
        frames();
        takeAudio();
        stage::Log::clear();
        return dialog;
    }

    // Returns the button named name among the dialog's layout, or null.
    static stage::ui::Button* button(stage::Node* dialog, const std::string& name) {
        return dynamic_cast<stage::ui::Button*>(findDeep(dialog, name));
    }

    // Presses and releases the named button of dialog; false when it has none.
    bool press(stage::Node* dialog, const std::string& name) {
        auto* b = button(dialog, name);
        if (!b) return false;
        tap(centreOf(b));
        return true;
    }

    // Answers the payments asked for so far with mode, delivering them on the main thread.
    void answerPayments() { settlePayments(); }

    // Runs frames until the scene replacement asked for has happened.
    void settleScene() { frames(2); }

    // Returns a block of the board that has a same-coloured right neighbour (a group to select).
    Pop* blockOfAGroup() const {
        for (const auto& pop : GameData::getInstance()->get_allPop()) {
            auto* right = dynamic_cast<Pop*>(board_->getChildByTag(pop->getTag() + 1));
            if (right && right->getColor() == pop->getColor()) return pop.get();
        }
        return nullptr;
    }

    static int gems() { return UserData::getInstance()->getUserStone(); }

    HelloWorld* board_ = nullptr;
};
