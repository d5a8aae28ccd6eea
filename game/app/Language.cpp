/*
 * Picks which language folder the game reads from and fetches labels out of it. The language shown
 * is not stored here: show writes it to the director's files object and current reads it back from
 * there. start settles it at launch without saving or posting, while choose, the player's switch,
 * also saves and posts. label parses the table on each call, so it follows a switch with no cache
 * to clear.
 */
#include "app/Language.h"

#include <nlohmann/json.hpp>

#include "profile/ProfileKeys.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/UserDefault.h"

namespace Language {

namespace {

// The pack's table of labels, one per language folder.
constexpr const char* kLabels = "texts.json";

bool known(const std::string& language) {
    return language == Chinese || language == English;
}

// Tells whether the pack holds the language (the page fetches the one it does not show on a switch).
bool installed(const std::string& language) {
    // The language's own text table stands for the whole folder; its images are not checked.
    auto* files = stage::FileUtils::getInstance();
    return files && !files->fullPathForFilename(std::string("lang/") + language + "/" + kLabels).empty();
}

void show(const std::string& language) {
    auto* director = stage::Director::getInstance();
    if (!director) return;
    // The language is set before the reload, because the images are looked up again under it. With
    // no running scene, setting it is enough.
    director->files().setLanguage(language);
    if (stage::Scene* scene = director->getRunningScene()) scene->reloadImages();
}

}  // namespace

std::string fromLocale(const std::string& locale) {
    // "zh", "zh_CN.UTF-8", "zh-Hans-CN", "zh_TW@variant": the language is what comes before the
    // first separator.
    const std::string tag = locale.substr(0, locale.find_first_of("_-.@"));
    // Only these two spellings count: "zh_CN.UTF-8" is cut to "zh" and gives Chinese, while "zho"
    // or an empty locale gives English.
    return tag == "zh" || tag == "ZH" ? Chinese : English;
}

std::string fromLocales(std::initializer_list<const char*> locales) {
    for (const char* locale : locales) {
        // The first non-empty entry decides, whatever it says: "", "C", "zh_CN" gives English,
        // because "C" ends the search.
        if (locale && *locale) return fromLocale(locale);
    }
    return English;
}

void start(const std::string& systemLanguage) {
    const std::string chosen = readProfileString(ProfileKey::Language);
    // A saved value other than the two known names counts as no choice. A system value of "zh-CN"
    // is taken as it is; "zh_TW" goes through fromLocale.
    std::string language = known(chosen)           ? chosen
                           : known(systemLanguage) ? systemLanguage
                                                   : fromLocale(systemLanguage);
    if (!installed(language)) {
        stage::log("language: %s is not in the pack; showing %s", language.c_str(), English);
        // The fallback is not written to the profile, so a saved choice applies again at a later
        // start that finds its files.
        language = English;
    }
    stage::debug("language: %s (%s)", language.c_str(),
                 known(chosen) ? "the player's choice" : "the system's");
    show(language);
}

std::string current() {
    auto* director = stage::Director::getInstance();
    const std::string language = director ? director->files().getLanguage() : std::string();
    return known(language) ? language : English;
}

std::string other() {
    return current() == Chinese ? English : Chinese;
}

void choose(const std::string& language) {
    if (!known(language)) {
        stage::log("language: no language '%s'", language.c_str());
        return;
    }
    auto* centre = stage::NotificationCenter::getInstance();
    if (!installed(language)) {
        // The host brings the language's files and chooses it again.
        stage::log("language: %s is not in the pack yet", language.c_str());
        // The profile is still untouched here, so the switch takes effect only when choose is
        // called again with the files present.
        if (centre) centre->postNotification(std::string(kLanguageWanted) + ":" + language);
        return;
    }
    show(language);
    if (auto* store = stage::UserDefault::getInstance()) {
        store->setStringForKey(ProfileKey::Language, language);
        store->flush();
    }
    // Posted last, so that observers calling current or label get the new language. Choosing the
    // language already shown also reloads, saves and posts.
    if (centre) centre->postNotification(kLanguageChanged);
}

std::string label(const char* key, std::initializer_list<std::string> values) {
    auto* files = stage::FileUtils::getInstance();
    const auto text = files ? files->getStringFromFile(kLabels) : std::nullopt;
    // With exceptions turned off, malformed JSON yields a discarded value, and a missing file a
    // null one. Neither is an object, so both end in the branch that returns the key.
    const auto table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const auto entry = table.is_object() ? table.find(key) : table.end();
    if (!table.is_object() || entry == table.end() || !entry->is_string()) {
        stage::log("language: the pack's %s has no label '%s'", kLabels, key);
        return key;
    }
    std::string out;
    const std::string pattern = entry->get<std::string>();
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A filled "{}" skips two characters. With the single value "3", "{} of {}" becomes "3 of
        // {}": placeholders without a value stay as text, surplus values are dropped, and a "{}"
        // inside a value is not filled.
        if (pattern.compare(i, 2, "{}") == 0 && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace Language
