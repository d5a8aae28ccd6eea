/*
 * Checks how a sprite finds, measures, swaps and draws its image. The fixture's image() writes a
 * file of a given size below scratch_ and returns its name, which goes straight into
 * Sprite::create. Drawing is judged without a screen: the director collects the scene into a
 * DrawList, and the tests read the commands' file, size, opacity and transform. Sprites keep the
 * short name they were given, while draw commands carry the resolved path.
 */
#include "stage/Sprite.h"

#include <gtest/gtest.h>

#include "stage/DrawList.h"
#include "stage/FileUtils.h"
#include "stage/ui/Widget.h"
#include "support/EngineFixture.h"

namespace stage {
namespace {

using testing::EngineTest;
using SpriteTest = EngineTest;

TEST_F(SpriteTest, ContentSizeComesFromTheImage) {
    auto s = Sprite::create(image("pop/images/bluk.png", 59, 59));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(59, 59));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTextureFile(), "pop/images/bluk.png");
}

TEST_F(SpriteTest, AMissingOrUnreadableImageFailsCreationWithALogLineNamingIt) {
    EXPECT_FALSE(Sprite::create("pop/images/nothere.png"));
    EXPECT_TRUE(logged("pop/images/nothere.png"));
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // sprite tries to read them.
    std::ofstream(scratch_ / "broken.png") << "not a png";
    EXPECT_FALSE(Sprite::create("broken.png"));
    EXPECT_TRUE(logged("cannot read image \"broken.png\""));
}

TEST_F(SpriteTest, ChangingTheImageKeepsTheOldOneWhenTheNewOneIsMissing) {
    auto s = Sprite::create(image("a.png", 10, 20));
    image("b.png", 30, 40);
    EXPECT_TRUE(s->setTexture("b.png"));
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
    // A failed change must leave name and size as they were, so the sprite goes on showing b.png.
    EXPECT_FALSE(s->setTexture("c.png"));
    EXPECT_EQ(s->getTextureFile(), "b.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
}

TEST_F(SpriteTest, ItDrawsItsResolvedImageAroundItsAnchor) {
    auto s = Sprite::create(image("a.png", 10, 20));
    s->setPosition(100, 100);
    s->setFlippedX(true);
    s->setOpacity(51);
    scene_->addChild(s);
    DrawList list;
    director_->collectDrawList(list);
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& c = list.commands()[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Image);
    EXPECT_EQ(c.image, scratch_ / "a.png");
    EXPECT_EQ(c.size, Size(10, 20));
    EXPECT_TRUE(c.flippedX);
    // Opacity runs from 0 to 255 on the node and from 0 to 1 in the command: 51 / 255 = 0.2.
    EXPECT_NEAR(c.opacity, 0.2f, 1e-6);
    // The anchor is the middle of a 10 by 20 image, so its origin lies at 100 - 5 = 95 and 100 -
    // 10 = 90. Flipping does not move it.
    EXPECT_EQ(c.world.apply({0, 0}), Vec2(95, 90));
}

TEST_F(SpriteTest, ASpriteWithoutAnImageDrawsNothing) {
    scene_->addChild(Sprite::create());
    DrawList list;
    director_->collectDrawList(list);
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(SpriteTest, ReloadingImagesAfterALanguageChangeShowsEachNodesCopyInThatLanguage) {
    for (const char* lang : {"en", "zh-CN"}) {
        const std::string dir = std::string("lang/") + lang + "/";
        image(dir + "title.png", 100, 40);
        image(dir + "btn.png", 120, 50);
        image(dir + "btn_on.png", 120, 50);
    }
    image("lang/zh-CN/plate.png", 80, 30);  // only the Chinese copy: English keeps what it shows
    image("shared.png", 10, 10);
    director_->files().setLanguage("zh-CN");
    auto title = Sprite::create("title.png");
    auto plate = Sprite::create("plate.png");
    auto shared = Sprite::create("shared.png");
    auto button = ui::Button::create("btn.png", "btn_on.png");
    auto view = ui::ImageView::create("title.png");
    // The nodes are dereferenced below, so a failed creation has to stop the test here.
    ASSERT_TRUE(title && plate && shared && button && view);
    title->addChild(button);  // deeper in the tree too
    for (Node* node : std::initializer_list<Node*>{title.get(), plate.get(), shared.get(), view.get()})
        scene_->addChild(Ptr<Node>(node));

    // Setting the language changes how names resolve from now on; reloadImages() then walks the
    // tree so that nodes already made look theirs up again.
    director_->files().setLanguage("en");
    scene_->reloadImages();
    DrawList list;
    director_->collectDrawList(list);
    std::vector<std::string> drawn;
    for (const auto& c : list.commands()) drawn.push_back(std::string(c.image.str()));
    const std::string english = scratch_ / "lang/en/";
    const std::string chinese = scratch_ / "lang/zh-CN/";
    // Commands come in tree order, a child after its parent, so the button follows title. The
    // plate has no English copy and keeps the Chinese one, shared.png lies outside both language
    // folders, and btn_on.png is absent because the button is not pressed.
    EXPECT_EQ(drawn,
              (std::vector<std::string>{english + "title.png", english + "btn.png", chinese + "plate.png",
                                        scratch_ / "shared.png", english + "title.png"}));
}

}  // namespace
}  // namespace stage
