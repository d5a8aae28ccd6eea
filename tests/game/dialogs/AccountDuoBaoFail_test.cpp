#include "dialogs/AccountDuoBaoFail.h"

#include "dialogs/AccountDuoBaoGoOn.h"
#include "stage/NotificationCenter.h"
#include "support/DialogFixture.h"

namespace {

TEST_F(DuoBaoDialogsTest, GivingUpShowsTheFailureDialogWithTheGameReset) {
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    EXPECT_EQ(goOn_->getParent(), nullptr);
    auto* fail = failDialog();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getLocalZOrder(), 10);
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::timeValue, 60);
}

TEST_F(DuoBaoDialogsTest, EitherFailureButtonGoesToTheModeChoice) {
    for (const char* name : {"Button_close", "Button_qd"}) {
        SCOPED_TRACE(name);
        startBoard(2);
        goOn_ = open<AccountDuoBaoGoOn>(LayerTag::AccountDuoBaoGoOn);
        ASSERT_TRUE(press(goOn_.get(), "Button_close"));
        ASSERT_TRUE(press(failDialog(), name));
        settleScene();
        EXPECT_EQ(runningContent(), "ChooseScene");
    }
}

}  // namespace
