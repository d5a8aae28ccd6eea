// Every payment gets an answer on screen: the pressed button says it waits, a success lists what it
// brought, a failure or a cancel says so; then the notice goes by itself.

#include "store/PurchaseNotice.h"

#include "profile/ProductGoods.h"
#include "stage/Label.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "store/SDKManager.h"
#include "support/DialogFixture.h"

namespace {

class PurchaseNoticeTest : public DialogTest {
  protected:
    // Looks the notice up afresh on whichever scene runs now, because a payment can replace the
    // scene; null means no scene or no notice.
    stage::Node* notice() const {
        auto* scene = director_->getRunningScene();
        return scene ? scene->getChildByName(kPurchaseNoticeName) : nullptr;
    }

    // The notice's image and its lines, as "icon +n" pairs in order.
    std::vector<std::string> noticeItems() const {
        std::vector<std::string> out;
        auto* n = notice();
        if (!n) return out;
        // icon carries over from one child to the next: a label is paired with the nearest sprite
        // before it, so the children must come as image, then amount. A label ahead of every
        // sprite would give a pair with an empty icon.
        std::string icon;
        for (const auto& child : n->getChildren()) {
            if (auto* sprite = dynamic_cast<stage::Sprite*>(child.get())) icon = sprite->getTextureFile();
            if (auto* label = dynamic_cast<stage::Label*>(child.get()))
                out.push_back(icon + " " + label->getString());
        }
        return out;
    }

    std::string noticeImage() const {
        // A dynamic_cast of null is null, so a missing notice and one that is not a sprite both
        // give an empty name.
        auto* sprite = dynamic_cast<stage::Sprite*>(notice());
        return sprite ? sprite->getTextureFile() : "";
    }

    // Opens the dialog for tag on a classic board and presses its paid button.
    stage::Ptr<BaseLayer> openAndPress(LayerTag tag, const char* paid) {
        // The dialog is returned so that a caller can look at its buttons after the press; tests
        // that only want the notice drop it.
        startBoard(1);
        auto dialog = open<BaseLayer>(tag);
        EXPECT_TRUE(press(dialog.get(), paid)) << paid;
        return dialog;
    }
};

TEST_F(PurchaseNoticeTest, ThePressedButtonSaysItWaitsUntilTheAnswerComes) {
    // The library holds its answer back long enough for the waiting badge to be inspected; the
    // test then gives the answer itself through answerOrder.
    sfunityoffline::setPayDelay(60);
    auto shop = openAndPress(LayerTag::Shop, "Button_6Y");
    auto* pressed = button(shop.get(), "Button_6Y");
    auto* badge = pressed->getParent()->getChildByName("PayWaiting");
    ASSERT_NE(badge, nullptr) << "the pressed package says it waits";
    // The badge is a sibling of the button, looked up on the button's parent, so both positions
    // are in the same coordinates and can be compared directly.
    EXPECT_EQ(badge->getPosition(), pressed->getPosition());
    EXPECT_EQ(button(shop.get(), "Button_2Y")->getParent()->getChildByName("PayWaiting"), nullptr);
    answerOrder(SDKManager::getInstance()->lastOrderId(), 0);
    EXPECT_EQ(pressed->getParent()->getChildByName("PayWaiting"), nullptr) << "gone with the answer";
}

TEST_F(PurchaseNoticeTest, ASuccessListsWhatItBrought) {
    struct Case {
        LayerTag tag;
        const char* paid;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {LayerTag::Shop, "Button_8Y", {"Icon_z2.png +130"}},
        {LayerTag::ChaoZhiLibao,
         "Button_8Ygm",
         {"Icon_z2.png +10", "Icon_zhadan.png +2", "Icon_tiaosepan.png +2", "Icon_caihong.png +2"}},
        {LayerTag::DaLibao,
         "Button_18Ygm",
         {"Icon_z2.png +30", "Icon_zhadan.png +5", "Icon_tiaosepan.png +5", "Icon_caihong.png +5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        openAndPress(c.tag, c.paid);
        settlePayments();
        frames(2);
        EXPECT_EQ(noticeImage(), "ui/reward_panel.png");
        EXPECT_EQ(noticeItems(), c.items);
    }
}

TEST_F(PurchaseNoticeTest, BoughtSecondsAreShownOnTheNewBoard) {
    startBoard(2);
    GameData::isDie = true;
    auto goOn = open<BaseLayer>(LayerTag::AccountDuoBaoGoOn);
    ASSERT_TRUE(press(goOn.get(), "Button_jx"));
    settlePayments();
    frames(3);
    EXPECT_EQ(runningContent(), "HelloWorld");
    // The instance must differ from the board the test began on, so the notice checked next
    // belongs to the scene that replaced it.
    EXPECT_NE(HelloWorld::getInstance(), board_) << "a new board";
    EXPECT_EQ(noticeItems(), std::vector<std::string>{"ui/reward_seconds.png +15"});
}

TEST_F(PurchaseNoticeTest, AFailureOrACancelSaysSoAndGoesByItself) {
    const std::pair<sfunityoffline::PayMode, const char*> cases[] = {
        {sfunityoffline::PayMode::Fail, "ui/toast_pay_failed.png"},
        {sfunityoffline::PayMode::Cancel, "ui/toast_pay_cancelled.png"},
    };
    for (const auto& [mode, image] : cases) {
        SCOPED_TRACE(image);
        sfunityoffline::setPayMode(mode);
        openAndPress(LayerTag::Shop, "Button_2Y");
        settlePayments();
        frames(2);
        EXPECT_EQ(noticeImage(), image);
        // These 180 further frames outlast the message, with no press to dismiss it.
        frames(3 * 60);
        EXPECT_EQ(notice(), nullptr) << "a short message";
    }
}

TEST_F(PurchaseNoticeTest, APurchaseGrantedAtLaunchIsShownToo) {
    startBoard(1);
    // In this mode the purchase goes unanswered until restoreUnfinishedPurchases is called, which
    // stands for the launch here. The null check in between shows that the notice comes from that
    // call and not from PayMoney.
    sfunityoffline::setPayMode(sfunityoffline::PayMode::AfterRestart);
    SDKManager::getInstance()->PayMoney(codeOf(ProductId::Gems160));
    settlePayments();
    frames(2);
    EXPECT_EQ(notice(), nullptr) << "nothing was answered yet";
    SDKManager::getInstance()->restoreUnfinishedPurchases();
    frames(2);
    EXPECT_EQ(noticeItems(), std::vector<std::string>{"Icon_z2.png +160"});
}

}  // namespace
