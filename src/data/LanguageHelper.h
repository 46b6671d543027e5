#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

// Holds the text table of every player-visible wording that is not story, item or visit text: one flat JSON
// object of key to text. Each construction reads the table of the device language again; lookups are static,
// never load, and answer "no value" for a missing key.
class LanguageHelper {
public:
    enum class Language { English, Chinese, Other };

    LanguageHelper();

    static std::string getString(const std::string& key);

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
