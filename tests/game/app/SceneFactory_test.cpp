/*
 * Checks which objects the factory makes for which numbers. Raw integers, some of which name
 * nothing, are cast to LayerTag or SceneTag, and the result must have the expected type name or be
 * null. The openLayer tests then check that the dialog is attached to the given parent at the
 * given z-order, and that a missing parent or dialog attaches nothing and is logged.
 */
#include "app/SceneFactory.h"

#include "support/GameFixture.h"

namespace {

class SceneFactoryTest : public GameTest {};

struct LayerCase {
    int tag;
    const char* className;  // null: the number names no dialog
};

// The numbers are written out instead of using the enumerators, so renumbering a tag fails here.
// 15 is a gap between tags that do have dialogs, while 40 and -1 lie outside their range.
const LayerCase kLayers[] = {
    {0, "ChaoZhiLibaoLayer"},
    {1, "DaLibaoLayer"},
    {2, "MarkLayer"},
    {3, "ShopLayer"},
    {4, "StopLayer"},
    {5, "ShouChongLibaoLayer"},
    {6, "XianShiLibaoLayer"},
    {7, "XinShouLiBaoLayer"},
    {8, "AccountCommonFail"},
    {9, "AccountCommonGoOn"},
    {10, "AccountCommonOuShu"},
    {11, "AccountDuoBaoFail"},
    {12, "TreasureWinLayer"},
    {13, "AccountDuoBaoGoOn"},
    {14, "DuobaoTurntableSystem"},
    {15, nullptr},
    {16, "ChooseceneXSLB"},
    {17, "AccountCommonGoOnXSLB"},
    {18, nullptr},
    {19, nullptr},
    {40, nullptr},
    {-1, nullptr},
};

TEST_F(SceneFactoryTest, EveryLayerTagMakesItsDialogOrNothing) {
    for (const auto& c : kLayers) {
        SCOPED_TRACE("LayerTag " + std::to_string(c.tag));
        // Each row starts with an empty log, so the count of one belongs to this call.
        stage::Log::clear();
        auto layer = SceneFactory::createLayer(static_cast<LayerTag>(c.tag));
        if (!c.className) {
            EXPECT_EQ(layer, nullptr);
            EXPECT_EQ(logCount("SceneFactory: LayerTag " + std::to_string(c.tag) + " names no dialog"), 1);
        } else {
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->typeName(), c.className);
        }
    }
}

TEST_F(SceneFactoryTest, SceneTagsMakeTheTwoMenuScenesAndNothingElse) {
    const std::pair<int, const char*> cases[] = {
        {0, "LoadScene"}, {1, "ChooseScene"}, {2, nullptr}, {-1, nullptr}, {99, nullptr}};
    for (const auto& [tag, className] : cases) {
        auto scene = SceneFactory::createScene(static_cast<SceneTag>(tag));
        if (className) {
            ASSERT_NE(scene, nullptr) << tag;
            EXPECT_EQ(scene->typeName(), className);
        } else {
            EXPECT_EQ(scene, nullptr) << tag;
        }
    }
}

TEST_F(SceneFactoryTest, OpenLayerAddsTheDialogToItsParentAtTheAskedZ) {
    auto parent = stage::Node::create();
    // The returned pointer does not own the dialog; parent keeps it alive for the checks below.
    stage::Node* dialog = SceneFactory::openLayer(parent.get(), LayerTag::Stop, 10);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->typeName(), "StopLayer");
    EXPECT_EQ(dialog->getParent(), parent.get());
    EXPECT_EQ(dialog->getLocalZOrder(), 10);
}

TEST_F(SceneFactoryTest, OpenLayerWithoutAParentOrADialogOpensNothingAndSaysSo) {
    auto parent = stage::Node::create();
    EXPECT_EQ(SceneFactory::openLayer(nullptr, LayerTag::Stop, 0), nullptr);
    EXPECT_EQ(logCount("dialog 4 is not available"), 1);
    // The parent is valid this time, so the refusal comes from tag 15, which has no dialog in the
    // table above.
    EXPECT_EQ(SceneFactory::openLayer(parent.get(), static_cast<LayerTag>(15), 0), nullptr);
    EXPECT_EQ(logCount("dialog 15 is not available"), 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
