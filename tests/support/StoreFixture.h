#pragma once
// A running plain scene and the payment stand-in as the store tests drive it: every request is recorded with
// its product code and answered with the result the test chose, delivered on the next frame.

#include <mutex>
#include <vector>

#include "app/BaseScene.h"
#include "sfunityoffline/control.h"
#include "stage/NotificationCenter.h"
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

    // Taps the centre of node named name inside root; false when there is none.
    bool tapIn(stage::Node* root, const std::string& name) {
        auto* node = findDeep(root, name);
        if (!node) return false;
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
