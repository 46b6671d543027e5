#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <string_view>

// Holds the text table of every player-visible wording that is not story, item or visit text: one flat JSON
// object of key to text. Each construction reads the table of the chosen language again; lookups are static,
// never load, and answer "no value" (or the caller's fallback) for a missing key. The chosen language is the one
// a player recorded, else the device's; the content tables of every language but Chinese, the pack's root
// language, come from that language's folder.
class LanguageHelper {
public:
    enum class Language { English, Chinese, Other };

    // The store key of the recorded choice, and its values.
    static constexpr const char* kLanguageKey = "language";
    static constexpr const char* kChineseName = "cht";
    static constexpr const char* kEnglishName = "en";

    LanguageHelper();
    explicit LanguageHelper(Language language);

    static std::string getString(const std::string& key);
    // The key's text, or the fallback when the table has none.
    static std::string getString(const std::string& key, const std::string& fallback);

    // The recorded choice, else the device language.
    static Language ChosenLanguage();
    // Records the choice so later starts keep it; false when the store refused it.
    static bool RecordLanguage(Language language);
    // "cht" or "en" (the names of --lang and of the record); nothing for any other name.
    static std::optional<Language> LanguageOfName(std::string_view name);
    // The folder of localised content: none for Chinese, "en/" for English and every other language.
    static const char* ContentFolderFor(Language language);

    // The device language; on the desktop the locale of the environment (LC_ALL, then LC_MESSAGES, then LANG).
    static Language DeviceLanguage();
    // The language of a locale name such as "zh_TW.UTF-8" or "en".
    static Language LanguageOfLocale(std::string_view locale);
    // Chinese reads "lang/cht.json"; English and every other language read "lang/en.json".
    static const char* TableFileFor(Language language);

    // Replaces the table with a parsed text; false (table unchanged) when it does not parse, logged under
    // sourceName (the file it was read from).
    static bool LoadFromString(std::string_view text, std::string_view sourceName = "text table");
    // Empties the table (tests only).
    static void Reset();

private:
    static rapidjson::Document document;
};
