/*
 * Checks the gem panel on a bare scene: that it shows the balance and follows a change, and that
 * its plus button opens the shop.
 */
#include "store/GemPanel.h"

#include "stage/Sprite.h"
#include "store/GameStone.h"
#include "support/StoreFixture.h"

namespace {

class GemPanelTest : public StoreTest {
  protected:
    // The digits the panel shows, left to right.
    static std::string shown(stage::Node* node) {
        // Searches depth first and returns the digits of the first number display that has some,
        // so the test need not know where the panel keeps it. The result is empty if there is
        // none.
        std::string out;
        if (auto* stone = dynamic_cast<GameStone*>(node)) {
            for (int k = 0; k < GameStone::kMaxDigits; ++k) {
                auto* s = dynamic_cast<stage::Sprite*>(stone->getChildByTag(GameStone::kDigitTag + k));
                if (!s) break;
                const std::string& file = s->getTextureFile();
                // The fifth character from the end stands just before ".png", so "b7.png" gives 7.
                out += file[file.size() - 5];
            }
            return out;
        }
        for (const auto& child : node->getChildren())
            if (std::string digits = shown(child.get()); !digits.empty()) return digits;
        return out;
    }
};

TEST_F(GemPanelTest, ShowsTheBalanceAndFollowsEveryChange) {
    // Adding the difference sets the balance to exactly 36 whatever it was.
    UserData::getInstance()->addUserStone(36 - UserData::getInstance()->getUserStone());
    auto panel = GemPanel::create();
    ASSERT_NE(panel, nullptr);
    panel->setPosition(320, 1090);
    scene_->addChild(panel);
    EXPECT_EQ(shown(panel.get()), "36");
    UserData::getInstance()->addUserStone(100);
    EXPECT_EQ(shown(panel.get()), "136");
}

TEST_F(GemPanelTest, ItsPlusOpensTheShop) {
    auto panel = GemPanel::create();
    ASSERT_NE(panel, nullptr);
    panel->setPosition(320, 1090);
    scene_->addChild(panel);
    ASSERT_TRUE(tapIn(panel.get(), GemPanel::kPlusName));
    bool shop = false;
    // The shop is looked for among the scene's children, beside the panel and not inside it.
    for (const auto& child : scene_->getChildren()) shop = shop || child->typeName() == "ShopLayer";
    EXPECT_TRUE(shop);
}

}  // namespace
