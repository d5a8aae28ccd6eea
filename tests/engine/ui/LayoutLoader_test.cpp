/*
 * Feeds JSON layouts to LayoutLoader and checks the node tree that comes back, or the null and the
 * log line when the text is bad. Tests either write a file to the scratch directory and load it by
 * name, or pass the text with a name that is used in messages. A missing image is not an error of
 * the layout: the node is built with a placeholder. The log is part of the result, so tests count
 * its lines as well as search them.
 */
#include "stage/ui/Layout.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/ui/Widget.h"
#include "support/WidgetFixture.h"

namespace stage::ui {
namespace {

// The nodes use different forms of the same keys: scale as one number or as a pair, colour with
// three or four parts, and size given or left out. Keys that a node leaves out show the defaults.
const char* kDialog = R"({
  "format": "tilepop-layout/1",
  "size": [640, 1136],
  "root": { "type": "Node", "name": "Scene", "children": [
    { "type": "ColorLayer", "name": "mask", "color": [0, 0, 0, 160], "anchor": [0, 0], "coversFrame": true },
    { "type": "ImageView", "name": "Image_bg", "image": "pop/images/bg.png", "pos": [320, 568], "z": -1 },
    { "type": "Button", "name": "Button_close", "normal": "btn_normal.png", "pressed": "btn_pressed.png",
      "tag": 7, "pos": [560, 1000], "scale": 0.5, "touchEnabled": false, "comment": "unknown keys are fine" },
    { "type": "Node", "name": "Panel", "pos": [320, 600], "children": [
      { "type": "Button", "name": "Button_ok", "normal": "btn_normal.png", "title": "OK", "titleSize": 30,
        "scale": [1.5, 0.5], "rotation": 15, "opacity": 128, "visible": false, "anchor": [0, 1] },
      { "type": "Text", "name": "Text_count", "text": "数量:5", "fontSize": 36, "color": [255, 220, 0] },
      { "type": "Sprite", "name": "Sprite_bg", "image": "pop/images/bg.png", "size": [100, 50] }
    ] }
  ] }
})";

class LayoutLoaderTest : public testing::StageTest {};

TEST_F(LayoutLoaderTest, BuildsTheDescribedTree) {
    scratch_.write("Stop.csb", kDialog);
    Ptr<Node> root = LayoutLoader::load("Stop.csb");
    // On failure the message shows the last log line, where the loader gives its reason; the empty
    // check keeps back() off an empty list.
    ASSERT_TRUE(root) << (Log::lines().empty() ? "" : Log::lines().back());
    EXPECT_EQ(root->getName(), "Scene");
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    ASSERT_EQ(root->getChildrenCount(), 4u);

    auto* mask = dynamic_cast<LayerColor*>(findByName(root.get(), "mask"));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->getContentSize(), Size(640, 1136)) << "a backdrop without a size covers the layout";
    EXPECT_TRUE(mask->coversFrame());

    auto* bg = findByName<ImageView>(root.get(), "Image_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getImage(), "pop/images/bg.png");
    EXPECT_EQ(bg->getContentSize(), Size(640, 1136));
    // No anchor is given for this node, so it gets the centre, while the plain root node above has
    // (0, 0).
    EXPECT_EQ(bg->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(bg->getLocalZOrder(), -1);

    auto* close = findByName<Button>(root.get(), "Button_close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->getTag(), 7);
    EXPECT_EQ(close->getPosition(), Vec2(560, 1000));
    // A single number scales both axes; Button_ok below uses the pair form, with a different value
    // for x and y.
    EXPECT_EQ(close->getScaleX(), 0.5f);
    EXPECT_FALSE(close->isTouchEnabled());

    auto* ok = findByName<Button>(root.get(), "Panel/Button_ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getTitleFontSize(), 30);
    EXPECT_EQ(ok->getScaleX(), 1.5f);
    EXPECT_EQ(ok->getScaleY(), 0.5f);
    EXPECT_EQ(ok->getRotation(), 15);
    EXPECT_EQ(ok->getOpacity(), 128);
    EXPECT_FALSE(ok->isVisible());
    EXPECT_EQ(ok->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(ok->getTag(), Node::INVALID_TAG);
    EXPECT_TRUE(ok->isTouchEnabled());

    auto* text = findByName<Text>(root.get(), "Panel/Text_count");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "数量:5");
    EXPECT_EQ(text->getFontSize(), 36);
    // The layout gives three colour parts, and alpha is filled in as 255.
    EXPECT_EQ(text->getTextColor(), (Color4B{255, 220, 0, 255}));

    auto* sprite = findByName<Sprite>(root.get(), "Panel/Sprite_bg");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 50)) << "size overrides the image's";
    // A good layout logs nothing, and that includes the unknown "comment" key on Button_close.
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(LayoutLoaderTest, ButtonsFromALayoutWorkOnTheStage) {
    scratch_.write("Stop.csb", kDialog);
    Ptr<Node> root = LayoutLoader::load("Stop.csb");
    ASSERT_TRUE(root);
    scene_->addChild(root);
    int ended = 0;
    // The layout turns touch off for this button, so without this call the tap would not reach it.
    findByName<Button>(root.get(), "Button_close")->setTouchEnabled(true);
    findByName<Button>(root.get(), "Button_close")->addTouchEventListener([&](Ref* sender, TouchEventType t) {
        // Storing the sender's tag instead of a flag shows both that the tap ended and that the
        // sender is the button with tag 7.
        if (t == TouchEventType::ENDED) ended = static_cast<Node*>(sender)->getTag();
    });
    tap({560, 1000});
    EXPECT_EQ(ended, 7);
}

TEST_F(LayoutLoaderTest, AMissingImageGivesOneLogLineAndAVisiblePlaceholder) {
    // Differs from Button::create and ImageView::create, which return null for a missing image:
    // here one lost picture must not cost the whole layout.
    Ptr<Node> root = LayoutLoader::loadFromString(R"({"format": "tilepop-layout/1", "root": {"type": "Node",
        "children": [{"type": "Button", "name": "Button_x", "normal": "gone.png"},
                     {"type": "Sprite", "name": "s", "image": "gone2.png"},
                     {"type": "ImageView", "name": "v", "image": "gone3.png", "size": [30, 20]}]}})",
                                                  "Mark.csb");
    ASSERT_TRUE(root);
    auto* button = findByName<Button>(root.get(), "Button_x");
    auto* sprite = findByName<Sprite>(root.get(), "s");
    auto* view = findByName<ImageView>(root.get(), "v");
    ASSERT_TRUE(button && sprite && view);
    EXPECT_TRUE(button->showsPlaceholder());
    EXPECT_TRUE(sprite->showsPlaceholder());
    EXPECT_EQ(view->getContentSize(), Size(30, 20)) << "the layout's size wins over the placeholder's";
    for (const char* image : {"gone.png", "gone2.png", "gone3.png"}) {
        int lines = 0;
        // The three names do not contain one another ("gone.png" is not found in "gone2.png"), so
        // each search counts only its own lines. Each line must also name the layout that asked
        // for the image.
        for (const auto& line : Log::lines())
            if (line.find(image) != std::string::npos) {
                ++lines;
                EXPECT_NE(line.find("Mark.csb"), std::string::npos) << line;
            }
        EXPECT_EQ(lines, 1) << image;
    }

    // Each one is drawn as a placeholder quad of its size.
    DrawList frame;
    // Calls draw directly on the three nodes, so the list holds only their commands: three nodes,
    // three commands.
    for (Node* node : {static_cast<Node*>(button), static_cast<Node*>(sprite), static_cast<Node*>(view)})
        node->draw(frame, Affine{}, 1);
    ASSERT_EQ(frame.commands().size(), 3u);
    for (const auto& cmd : frame.commands()) {
        EXPECT_TRUE(cmd.placeholder);
        EXPECT_GT(cmd.size.width, 0);
    }
}

// A layout shown again builds fresh nodes from the document read the first time; a file that
// changes on disk is read again.
TEST_F(LayoutLoaderTest, ReadsAFileOnceUntilItChanges) {
    // The two texts have the same length, since "one" and "two" are both three letters. The size
    // step at the end of the test relies on this.
    const std::string one = R"({"format": "tilepop-layout/1", "root": {"type": "Node", "name": "one"}})";
    const std::string two = R"({"format": "tilepop-layout/1", "root": {"type": "Node", "name": "two"}})";
    scratch_.write("Praise.csb", one);
    const std::string path = scratch_.path() + "/Praise.csb";
    // Taken before the first load, so the file's original times can be put back after it is
    // overwritten.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    Ptr<Node> first = LayoutLoader::load("Praise.csb");
    ASSERT_TRUE(first);

    // Same size and time but unreadable contents: the kept document is used.
    scratch_.write("Praise.csb", std::string(one.size(), '!'));
    // utimensat takes the access time first and the modification time second. Without restoring
    // them, the overwrite would count as a change, and parsing the exclamation marks would give
    // null.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    Ptr<Node> again = LayoutLoader::load("Praise.csb");
    ASSERT_TRUE(again) << "the file was parsed again";
    // Only the parsed document is shared. A second load must build its own nodes, since the first
    // tree may already have a parent or have been altered.
    EXPECT_NE(again.get(), first.get());
    EXPECT_EQ(again->getName(), "one");

    // The extra newline makes the file one byte longer than before, so the change is seen by size
    // even if the clock is too coarse to give a new modification time.
    scratch_.write("Praise.csb", two + "\n");
    Ptr<Node> changed = LayoutLoader::load("Praise.csb");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->getName(), "two");
}

TEST_F(LayoutLoaderTest, BadFilesGiveNullAndOneLineNamingTheFile) {
    // The text stops right after the "root" key, so a case supplies the root value and the brace
    // that closes the outer object.
    const std::string head = R"({"format": "tilepop-layout/1", "root": )";
    struct Case {
        const char* what;
        // Only null or not null matters here; the bytes written come from json. The empty file
        // case therefore has "" and not null.
        const char* text;  // null: the file does not exist
        std::string json;
    } cases[] = {
        {"missing file", nullptr, ""},
        {"empty file", "", ""},
        {"truncated", "x", head + R"({"type": "Node", "children": [{"type": "Butt)"},
        {"not JSON", "x", "<plist><dict/></plist>"},
        {"not an object", "x", "[1, 2]"},
        {"no format", "x", R"({"root": {"type": "Node"}})"},
        {"wrong format", "x", R"({"format": "tilepop-layout/2", "root": {"type": "Node"}})"},
        {"no root", "x", R"({"format": "tilepop-layout/1"})"},
        {"root without type", "x", head + R"({"name": "a"}})"},
        {"unknown type", "x", head + R"({"type": "ScrollView"}})"},
        {"position not a pair", "x", head + R"({"type": "Node", "pos": "left"}})"},
        {"pair of three", "x", head + R"({"type": "Node", "pos": [1, 2, 3]}})"},
        {"tag not whole", "x", head + R"({"type": "Node", "tag": 1.5}})"},
        {"tag too large", "x", head + R"({"type": "Node", "tag": 99999999999}})"},
        {"opacity out of range", "x", head + R"({"type": "Node", "opacity": 300}})"},
        {"visible not a bool", "x", head + R"({"type": "Node", "visible": 1}})"},
        {"children not an array", "x", head + R"({"type": "Node", "children": {}}})"},
        {"child not an object", "x", head + R"({"type": "Node", "children": [3]}})"},
        {"bad colour", "x", head + R"({"type": "ColorLayer", "color": [0, 0, 0]}})"},
        {"colour out of range", "x", head + R"({"type": "Text", "color": [0, 0, 256]}})"},
        {"font size a string", "x", head + R"({"type": "Text", "fontSize": "big"}})"},
        {"deep nesting", "x",
         [&] {
             std::string s = head;
             // Opens 200 nodes inside one another, and the second loop closes each with "]}". The
             // result is well-formed JSON with known types, so only its depth can be the reason
             // for refusing it.
             for (int i = 0; i < 200; ++i) s += R"({"type": "Node", "children": [)";
             s += R"({"type": "Node"})";
             for (int i = 0; i < 200; ++i) s += "]}";
             return s + "}";
         }()},
    };
    for (const auto& c : cases) {
        // Clearing per case ties the single expected line to this case and keeps an earlier
        // mention of Bad.csb from satisfying the check.
        Log::clear();
        if (c.text) scratch_.write("Bad.csb", c.json);
        EXPECT_FALSE(LayoutLoader::load("Bad.csb")) << c.what;
        EXPECT_EQ(Log::lines().size(), 1u) << c.what;
        EXPECT_TRUE(logged("Bad.csb")) << c.what;
        // Removes the file so that the next case starts without one; for the missing file case
        // there is nothing to remove and the result is ignored.
        std::remove((scratch_ / "Bad.csb").c_str());
    }
}

TEST_F(LayoutLoaderTest, ErrorsSayWhereInTheFileTheProblemIs) {
    // The fault sits two levels below the root. The one line logged must name the file, the node
    // and the quoted key, so that someone editing a large layout can find the spot.
    EXPECT_FALSE(LayoutLoader::loadFromString(
        R"({"format": "tilepop-layout/1", "root": {"type": "Node", "children": [
            {"type": "Node", "name": "Panel", "children": [{"type": "Button", "name": "Button_ok", "pos": "x"}]}]}})",
        "Shop.csb"));
    ASSERT_EQ(Log::lines().size(), 1u);
    const std::string line = Log::lines()[0];
    EXPECT_NE(line.find("Shop.csb"), std::string::npos);
    EXPECT_NE(line.find("Button_ok"), std::string::npos) << line;
    EXPECT_NE(line.find("\"pos\""), std::string::npos) << line;
}

}  // namespace
}  // namespace stage::ui
