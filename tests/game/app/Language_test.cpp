/*
 * Follows a language from its choice to what the player sees. Locale strings reduce to zh-CN or
 * en, and a valid stored choice goes before the system's language. Choosing switches the language
 * of the director's file lookup, so the same file name resolves to a different path, sprites
 * already in the scene draw the new picture, and labels take their text from that language. A
 * language whose files are absent is only requested by notification, and the current one stays.
 */
#include "app/Language.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stage/FileUtils.h"
#include "stage/NotificationCenter.h"
#include "stage/Sprite.h"
#include "support/GameFixture.h"

namespace {

using LanguageTest = GameTest;

// The row zhx is the edge case: matching the bare prefix zh would wrongly take it for Chinese, so
// the code must end there or be followed by a separator.
TEST(LanguageFromLocale, AnyChineseLocaleIsChineseAndEverythingElseEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zh-CN"}, {"zh_TW.UTF-8", "zh-CN"},
        {"zh", "zh-CN"},          {"zh-Hans-CN", "zh-CN"},
        {"zh-HK", "zh-CN"},       {"en_US.UTF-8", "en"},
        {"en-GB", "en"},          {"C", "en"},
        {"POSIX", "en"},          {"", "en"},
        {"fr_FR@euro", "en"},     {"zhx", "en"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Language::fromLocale(locale), language) << locale;
}

TEST(LanguageFromLocale, TheFirstVariableThatIsSetSpeaks) {
    // LC_ALL, LC_MESSAGES, LANG: an unset or empty one leaves the choice to the next.
    EXPECT_EQ(Language::fromLocales({nullptr, "", "zh_CN.UTF-8"}), "zh-CN");
    // C.UTF-8 counts as set, so it decides for English although both later entries are Chinese.
    EXPECT_EQ(Language::fromLocales({"C.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8"}), "en");
    EXPECT_EQ(Language::fromLocales({nullptr, nullptr, nullptr}), "en");
}

TEST_F(LanguageTest, ThePlayersChoiceWinsOverTheSystemsLanguage) {
    struct Case {
        const char* stored;  // nullptr: no key
        const char* system;
        const char* shown;
    };
    // The last row stores a language that is not known, so the stored value is passed over and the
    // system's zh-CN is shown.
    const Case cases[] = {
        {nullptr, "zh_CN.UTF-8", "zh-CN"},
        {nullptr, "en", "en"},
        {nullptr, "", "en"},
        {"en", "zh-CN", "en"},
        {"zh-CN", "en", "zh-CN"},
        {"klingon", "zh-CN", "zh-CN"},
    };
    for (const auto& c : cases) {
        // All cases share one settings store, so a case without a stored choice has to delete the
        // key rather than merely not write it.
        if (c.stored)
            settings().setStringForKey("Language", c.stored);
        else
            settings().deleteValueForKey("Language");
        Language::start(c.system);
        EXPECT_EQ(Language::current(), c.shown) << (c.stored ? c.stored : "no key") << " / " << c.system;
    }
}

TEST_F(LanguageTest, ChoosingShowsTheRunningScenesArtInThatLanguageKeepsItAndTellsTheHost) {
    auto scene = stage::Scene::create();
    auto title = stage::Sprite::create("ui/title_pause.png");
    ASSERT_NE(title, nullptr);
    scene->addChild(title);
    run(scene);
    int told = 0;
    auto host = stage::Node::create();
    stage::NotificationCenter::getInstance()->addObserver(host.get(), Language::kLanguageChanged,
                                                          [&](stage::Ref*) { ++told; });
    // The path is taken before the choice, because afterwards the same name resolves to the
    // English file.
    const std::string chinese = director_->files().fullPathForFilename("ui/title_pause.png");

    Language::choose("en");
    const std::string english = director_->files().fullPathForFilename("ui/title_pause.png");
    EXPECT_NE(english, chinese);
    EXPECT_NE(english.find("/lang/en/"), std::string::npos) << english;
    stage::DrawList list;
    // No frame runs between the choice and this list, so the sprite must have taken up its new
    // picture inside choose or while being drawn.
    director_->collectDrawList(list);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].image.str(), english);
    EXPECT_EQ(settings().getStringForKey("Language"), "en");
    EXPECT_EQ(told, 1);

    Language::choose("fr");
    EXPECT_EQ(Language::current(), "en") << "an unknown language changes nothing";
    EXPECT_EQ(told, 1);
    // The handler refers to the local told, so it must be removed before the test returns.
    stage::NotificationCenter::getInstance()->removeAllObservers(host.get());
}

TEST_F(LanguageTest, ALanguageThePackLacksIsAskedForAndNotShown) {
    // A page that holds only English so far.
    std::filesystem::create_directories(scratch_ / "pack/lang/en");
    std::ofstream(scratch_ / "pack/lang/en/texts.json") << R"({"user_id": "Player ID: {}"})";
    // With this pack as the only search path there are no Chinese files to find, so start falls
    // back to en despite the Chinese locale.
    director_->files().setSearchPaths({scratch_ / "pack"});
    Language::start("zh_CN.UTF-8");
    EXPECT_EQ(Language::current(), "en");
    std::vector<std::string> posted;
    auto host = stage::Node::create();
    // Both notifications write to one list, so a single LanguageWanted:zh-CN entry proves that the
    // request went out and that no change was announced.
    for (const char* name : {Language::kLanguageChanged, "LanguageWanted:zh-CN"})
        stage::NotificationCenter::getInstance()->addObserver(
            host.get(), name, [&posted, name](stage::Ref*) { posted.push_back(name); });
    Language::choose("zh-CN");
    EXPECT_EQ(Language::current(), "en");
    EXPECT_EQ(posted, std::vector<std::string>{"LanguageWanted:zh-CN"});
    EXPECT_FALSE(settings().getStringForKey("Language") == "zh-CN") << "not kept before it can be shown";
    stage::NotificationCenter::getInstance()->removeAllObservers(host.get());
}

TEST_F(LanguageTest, LabelsFillInTheirValuesInOrderInTheLanguageShown) {
    director_->files().setLanguage("en");
    EXPECT_EQ(Language::label("new_game_loss", {"3", "1450"}), "Level 3 (score 1450) will be lost.");
    EXPECT_EQ(Language::label("user_id", {"{}"}), "Player ID: {}") << "a value is not read again";
    director_->files().setLanguage("zh-CN");
    EXPECT_EQ(Language::label("card_count", {"5"}), "数量:5");
    EXPECT_EQ(Language::label("user_id"), "用户id:{}") << "a missing value leaves its mark";
    // A label without a text comes back as its own key, and the log check below looks only for
    // that key, not for a particular wording.
    EXPECT_EQ(Language::label("no_such_label"), "no_such_label");
    bool logged = false;
    for (const auto& line : stage::Log::lines())
        logged = logged || line.find("no_such_label") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
