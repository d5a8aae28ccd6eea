#pragma once
// The language the game speaks, Simplified Chinese or English: picked from the system's, changed by
// the player's switch and kept in the profile. The pack holds a copy of every worded image per
// language; the labels the game writes come from the pack's text table.

#include <initializer_list>
#include <string>

namespace Language {

inline constexpr const char* Chinese = "zh-CN";
inline constexpr const char* English = "en";
// Posted after the language changed; Language::current() tells the new one.
inline constexpr const char* kLanguageChanged = "LanguageChanged";
// Posted, as "LanguageWanted:zh-CN", when the player switches to a language whose files the pack does
// not hold yet (the page fetches them, then calls choose again).
inline constexpr const char* kLanguageWanted = "LanguageWanted";

// Returns the game's language for a locale or language tag ("zh_CN.UTF-8", "zh-TW", "en-GB", "C"):
// Chinese for any "zh", English otherwise.
std::string fromLocale(const std::string& locale);
// Returns the language of the first locale in the list that says one (the desktop passes LC_ALL,
// LC_MESSAGES and LANG, in that order; the page navigator.languages). "" and unset entries are skipped;
// English when none says one.
std::string fromLocales(std::initializer_list<const char*> locales);

// Shows the player's own choice from the profile, else systemLanguage (a language or a locale); English
// when the pack lacks that language.
void start(const std::string& systemLanguage);
// Returns the language shown now ("zh-CN" or "en").
std::string current();
// Returns the language the switch offers: the other one.
std::string other();
// Shows language at once (the running scene's images are looked up again), keeps it in the profile
// and posts kLanguageChanged. A language the pack lacks posts kLanguageWanted instead and changes
// nothing; unknown names change nothing.
void choose(const std::string& language);

// Returns the label key of the text table in the language shown, with each "{}" replaced by the next
// of values; the key itself (and a log line) when the table lacks it.
std::string label(const char* key, std::initializer_list<std::string> values = {});

}  // namespace Language
