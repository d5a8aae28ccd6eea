#pragma once
// A running plain scene and the payment stand-in as the store tests drive it: every request is recorded with
// its product code and answered with the result the test chose, delivered on the next frame.

#include <mutex>
#include <vector>

#include "app/BaseScene.h"
#include "app/SceneFactory.h"
#include "main/ChooseScene.h"
#include "main/GameControl.h"
#include "sfunityoffline/control.h"
#include "stage/NotificationCenter.h"
#include "store/BaseLibaoLayer.h"
#include "store/XianShiLibaoLayer.h"
#include "support/GameFixture.h"

class StoreTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        UserData::getInstance();
        sfunityoffline::setPayMode(sfunityoffline::PayMode::Ask);
        sfunityoffline::setExitMode(sfunityoffline::ExitMode::Ask);
        sfunityoffline::setPrompt([this](const sfunityoffline::PromptRequest& r) {
            std::lock_guard lock(mutex_);
            if (r.kind == sfunityoffline::PromptRequest::Kind::Exit) {
                ++exitQuestions_;
                return sfunityoffline::kExitNo;
            }
            requested_.push_back(r.productCode);
            return answer_;
        });
        scene_ = BaseScene::create();
        run(scene_);
    }

    // Sets how the following purchases are answered (0 success, 1 failed, 2 cancelled).
    void answerWith(int result) {
        std::lock_guard lock(mutex_);
        answer_ = result;
    }

    // Returns the product codes asked for so far.
    std::vector<int> requested() {
        std::lock_guard lock(mutex_);
        return requested_;
    }

    // Returns how often the exit confirmation has been shown (each answered no).
    int exitQuestions() {
        std::lock_guard lock(mutex_);
        return exitQuestions_;
    }

    // Posts a result as the bridge does for a request nobody in the test made.
    void postResult(int result) {
        SDKManager::getInstance()->PayResult(result);
        frames();
    }

    // Taps the centre of node named name inside root, as a player would after looking; false when
    // there is none.
    bool tapIn(stage::Node* root, const std::string& name) {
        auto* node = findDeep(root, name);
        if (!node) return false;
        waitOutTouchQuiet();
        tap(centreOf(node));
        return true;
    }

    // Reads the gem count from both the profile and the store; they must agree.
    int gems() {
        EXPECT_EQ(settings().getIntegerForKey("UserStone"), UserData::getInstance()->getUserStone());
        EXPECT_EQ(GameData::money, UserData::getInstance()->getUserStone());
        return UserData::getInstance()->getUserStone();
    }

    // A plain scene the dialogs open over, running from the start.
    stage::Ptr<BaseScene> scene_;

  private:
    std::mutex mutex_;
    std::vector<int> requested_;
    int answer_ = sfunityoffline::kResultSuccess;
    int exitQuestions_ = 0;
};

// Opens the packs over the board and over the continue dialog.
class BoardPacksTest : public StoreTest {
  protected:
    template <class Pack>
    stage::Ptr<Pack> open(LayerTag tag, stage::Node* parent) {
        auto pack = stage::ptr_cast<Pack>(SceneFactory::createLayer(tag));
        EXPECT_NE(pack, nullptr);
        if (pack) parent->addChild(pack, 2);
        frames();
        return pack;
    }
    // Opens the board's gem pack over the running scene, marked as the gem icon marks it: a classic
    // level in play, or else the treasure board.
    stage::Ptr<XianShiLibaoLayer> openGemPack(bool levelInPlay) {
        GameData::isCanBuyXianShi = levelInPlay;
        GameData::isPlayToMoney = !levelInPlay;
        return open<XianShiLibaoLayer>(LayerTag::XianShiLibao, director_->getRunningScene());
    }
};

// The mode choice on a later visit of the day, and the packs its buttons open.
class ModeChoicePacksTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A later visit of the day: no sign-in dialog over the buttons.
        GameControl::getInstance()->IsFistLoadGameToday();
        choose_ = ChooseScene::create();
        ASSERT_NE(choose_, nullptr);
        director_->replaceScene(choose_);
        frames(2);
    }

    stage::Node* button(const char* name) { return findDeep(choose_.get(), name); }

    // Opens a pack by tapping its button on the mode choice; returns it.
    stage::Ptr<BaseLibaoLayer> openFrom(const char* buttonName) {
        EXPECT_TRUE(tapIn(choose_.get(), buttonName)) << buttonName;
        frames();
        for (const auto& child : choose_->getChildren())
            if (auto pack = stage::ptr_cast<BaseLibaoLayer>(child)) return pack;
        return nullptr;
    }

    stage::Ptr<ChooseScene> choose_;
};
