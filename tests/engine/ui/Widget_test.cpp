#include "stage/ui/Widget.h"

#include <vector>

#include "stage/Events.h"
#include "support/WidgetFixture.h"

namespace stage::ui {
namespace {

TEST_F(WidgetTest, HitTestsFollowTheParentsTransform) {
    panel->setScale(2);  // the button now spans x 200..600, y 320..480
    tap({200, 300});
    EXPECT_TRUE(phases.empty());
    tap({350, 420});
    EXPECT_EQ(phases.size(), 2u);
}

}  // namespace
}  // namespace stage::ui
