#pragma once
// A running board scene to open the result dialogs on, as the level end does, and helpers to press
// their buttons and read what they granted.

#include <string>

#include "app/BaseLayer.h"
#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "dialogs/AccountCommonFail.h"
#include "dialogs/AccountCommonGoOn.h"
#include "dialogs/AccountDuoBaoFail.h"
#include "dialogs/AccountDuoBaoGoOn.h"
#include "stage/ui/Widget.h"
#include "state/Pop.h"
#include "store/GameStone.h"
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

    // Presses and releases the named button of dialog, as a player would after looking; false when it
    // has none.
    bool press(stage::Node* dialog, const std::string& name) {
        auto* b = button(dialog, name);
        if (!b) return false;
        waitOutTouchQuiet();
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

    // Reads the number a GameStone draws, digit images left to right.
    static std::string digitsOf(stage::Node* stone) {
        std::string out;
        for (int k = 0; k < GameStone::kMaxDigits; ++k) {
            auto* digit = dynamic_cast<stage::Sprite*>(stone->getChildByTag(GameStone::kDigitTag + k));
            if (!digit) break;
            const auto& file = digit->getTextureFile();
            out += file[file.size() - 5];  // ".../7.png"
        }
        return out;
    }

    HelloWorld* board_ = nullptr;
};

// The treasure clock ran out with 7000 or fewer points: the continue dialog is on the board.
class DuoBaoDialogsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        startBoard(2);
        GameData::score = 6400;
        GameData::timeValue = 60;
        GameData::isDie = true;  // as when the clock ran out: it stands still under the dialog
        goOn_ = open<AccountDuoBaoGoOn>(LayerTag::AccountDuoBaoGoOn);
        ASSERT_NE(goOn_, nullptr);
    }

    AccountDuoBaoFail* failDialog() const {
        for (const auto& child : board_->getChildren())
            if (auto* fail = dynamic_cast<AccountDuoBaoFail*>(child.get())) return fail;
        return nullptr;
    }

    stage::Ptr<AccountDuoBaoGoOn> goOn_;
};

// A classic level ended below its target: the continue dialog is on the board.
class CommonDialogsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        startBoard(1);
        GameData::guanka = 3;
        GameData::score = 1001;
        GameData::isPlayToMoney = true;
        goOn_ = open<AccountCommonGoOn>(LayerTag::AccountCommonGoOn);
        ASSERT_NE(goOn_, nullptr);
    }

    void setGems(int n) { UserData::getInstance()->addUserStone(n - gems()); }

    template <class T>
    T* childOf(stage::Node* parent) const {
        for (const auto& child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }

    stage::Ptr<AccountCommonGoOn> goOn_;
};
