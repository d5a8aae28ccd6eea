#pragma once
// The sign-in and wheel tests: a running plain scene, the payment stand-in under the test's control,
// the player's goods at a glance and helpers to watch the wheel's ring.

#include <algorithm>
#include <vector>

#include "profile/GlobalInfo.h"
#include "rewards/Gzi.h"
#include "rewards/TurntableSystem.h"
#include "rewards/WheelPrizes.h"
#include "stage/Scheduler.h"
#include "support/StoreFixture.h"

// The four things a reward can give.
struct Goods {
    int gems = 0, bombs = 0, oneColour = 0, allColour = 0;
    bool operator==(const Goods&) const = default;
    Goods operator-(const Goods& o) const {
        return {gems - o.gems, bombs - o.bombs, oneColour - o.oneColour, allColour - o.allColour};
    }
};

inline std::ostream& operator<<(std::ostream& out, const Goods& g) {
    return out << "{gems " << g.gems << ", bombs " << g.bombs << ", one " << g.oneColour << ", all "
               << g.allColour << "}";
}

class RewardsTest : public StoreTest {
  protected:
    // Reads the player's goods from the store, which must agree with the profile's memory.
    Goods goods() {
        auto* p = UserData::getInstance();
        Goods g{settings().getIntegerForKey("UserStone"), settings().getIntegerForKey("BoomPropNum"),
                settings().getIntegerForKey("ChangeOneColorPropNum"),
                settings().getIntegerForKey("ChangeAllColorPropNum")};
        EXPECT_EQ(g, (Goods{p->getUserStone(), p->getBoomPropNum(), p->getChangeOneColorPropNum(),
                            p->getChangeAllColorPropNum()}));
        return g;
    }

    // Returns the box ids of the cells that show the light, in ring order.
    static std::vector<int> litBoxes(TurntableSystem* wheel) {
        std::vector<int> lit;
        auto* background = wheel->getChildByTag(TurntableSystem::kBackgroundTag);
        for (int box : GlobalInfo::getInstance()->get_gizilist()) {
            auto* cell = dynamic_cast<stage::Sprite*>(background->getChildByTag(box));
            if (cell && cell->getTextureFile() == Gzi::kLitFrame) lit.push_back(box);
        }
        return lit;
    }

    // Returns the wheel's start/claim toggle.
    static stage::MenuItemToggle* toggleOf(TurntableSystem* wheel) {
        return dynamic_cast<stage::MenuItemToggle*>(findDeep(wheel, "Toggle_spin"));
    }

    // Reseeds the engine's generator so that the next draw of the wheel gives prizeIndex.
    void seedForPrize(int prizeIndex) {
        for (uint64_t seed = 1;; ++seed) {
            director_->random().seed(seed);
            const int first = wheelPrizeForDraw(director_->random().nextInt(0, kWheelWeightTotal - 1));
            if (first != prizeIndex) continue;
            director_->random().seed(seed);
            return;
        }
    }

    // Runs frames until the wheel's light stops (at most a minute); false if it never does.
    bool spinToTheEnd(TurntableSystem* wheel) {
        for (int i = 0; i < 3600 && !wheel->isFinished(); ++i) frames();
        return wheel->isFinished();
    }
};
