/*
 * Checks the banner of a won treasure game: it shows the score, then gives way to the wheel,
 * either when kShowSeconds have passed or on a tap after kSkippableAfter. The helper on() looks
 * for dialogs by type name among the board's children, so the swap is seen without a pointer to
 * either.
 */
#include "dialogs/TreasureWinLayer.h"

#include "support/DialogFixture.h"

namespace {

class TreasureWinTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        startBoard(2);
        GameData::score = 15870;
        win_ = open<TreasureWinLayer>(LayerTag::TreasureWin);
        ASSERT_NE(win_, nullptr);
    }

    bool on(const std::string& type) const {
        for (const auto& child : board_->getChildren())
            if (child->typeName() == type) return true;
        return false;
    }

    // Turns seconds into frames at 60 a second and cuts off a part frame: 0.33 s gives 19.
    void waitSeconds(double s) { frames(static_cast<int>(s * 60)); }

    stage::Ptr<TreasureWinLayer> win_;
};

TEST_F(TreasureWinTest, ShowsTheFinalScoreInGoldDigits) {
    EXPECT_EQ(win_->getScore(), 15870);
    auto* plate = findDeep(win_.get(), "K_score");
    ASSERT_NE(plate, nullptr);
    std::string digits;
    for (const auto& child : plate->getChildren()) {
        if (auto* s = dynamic_cast<stage::Sprite*>(child.get())) {
            const std::string& file = s->getTextureFile();
            EXPECT_EQ(file.rfind("pop/images/c", 0), 0u) << file;
            // Takes the character before a four-character extension, so a file ending in c7.png
            // gives 7.
            digits += file[file.size() - 5];
        }
    }
    EXPECT_EQ(digits, "15870");
}

TEST_F(TreasureWinTest, TheWheelTakesItsPlaceOnceItsTimeIsUp) {
    waitSeconds(TreasureWinLayer::kShowSeconds - 0.2);
    EXPECT_TRUE(on("TreasureWinLayer"));
    EXPECT_FALSE(on("DuobaoTurntableSystem"));
    // The first wait stopped 0.2 s short, so this one ends 0.1 s past the time.
    waitSeconds(0.3);
    EXPECT_FALSE(on("TreasureWinLayer"));
    EXPECT_TRUE(on("DuobaoTurntableSystem"));
    waitSeconds(3);
    // Three further seconds would reveal a timer that brings the wheel again.
    EXPECT_EQ(std::count_if(board_->getChildren().begin(), board_->getChildren().end(),
                            [](const auto& c) { return c->typeName() == "DuobaoTurntableSystem"; }),
              1)
        << "one wheel";
}

TEST_F(TreasureWinTest, ATapBringsTheWheelOnlyOnceTheBannerHasLanded) {
    tap({320, 300});
    EXPECT_TRUE(on("TreasureWinLayer")) << "the finger that was on the board";
    waitSeconds(TreasureWinLayer::kSkippableAfter + 0.1);
    tap({320, 300});
    frames();
    EXPECT_FALSE(on("TreasureWinLayer"));
    EXPECT_TRUE(on("DuobaoTurntableSystem"));
}

}  // namespace
