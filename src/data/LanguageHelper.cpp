/*
 * Keeps one parsed JSON object as the current text table and answers key lookups from it. The
 * default constructor chooses a language, taking a recorded choice before the environment's
 * locale, and loads that language's file into the shared document. Constructing another helper
 * therefore changes the texts for all later lookups, while RecordLanguage only writes the store
 * and leaves the loaded table as it is.
 */
#include "data/LanguageHelper.h"

#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <cstdlib>

namespace {

constexpr const char* kEnglishTable = "lang/en.json";
constexpr const char* kChineseTable = "lang/cht.json";
constexpr const char* kNoValue = "no value";
constexpr const char* kEnglishFolder = "en/";
// Locale variables in the order POSIX gives them precedence for messages.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Handles ASCII letters only and, unlike std::tolower, does not depend on the current C locale.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

rapidjson::Document LanguageHelper::document;

LanguageHelper::LanguageHelper() : LanguageHelper(ChosenLanguage()) {}

LanguageHelper::LanguageHelper(Language language) {
    const char* file = TableFileFor(language);
    LoadFromString(engine::FileUtils::getInstance().getStringFromFile(file), file);
}

std::string LanguageHelper::getString(const std::string& key) {
    return getString(key, kNoValue);
}

std::string LanguageHelper::getString(const std::string& key, const std::string& fallback) {
    // The document is null before the first load and after Reset, and FindMember may only be
    // called on an object.
    if (!document.IsObject()) {
        return fallback;
    }
    // Compared with its length, so a key holding a NUL never matches a shorter member name.
    const rapidjson::Value& table = document;
    const auto it = table.FindMember(key);
    // A member that is not text reads as missing.
    if (it == table.MemberEnd() || !it->value.IsString()) {
        return fallback;
    }
    return {it->value.GetString(), it->value.GetStringLength()};
}

LanguageHelper::Language LanguageHelper::DeviceLanguage() {
    for (const char* name : kLocaleVariables) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset: with LC_ALL empty and LANG "zh_TW.UTF-8" the result
        // is Chinese. The first non-empty one decides, even if it gives Other.
        if (value != nullptr && value[0] != '\0') {
            return LanguageOfLocale(value);
        }
    }
    return Language::Other;
}

LanguageHelper::Language LanguageHelper::ChosenLanguage() {
    const std::string recorded = engine::UserDefault::getInstance().getStringForKey(kLanguageKey);
    return LanguageOfName(recorded).value_or(DeviceLanguage());
}

bool LanguageHelper::RecordLanguage(Language language) {
    // Other is stored as "en", so it reads back as English.
    const char* name = language == Language::Chinese ? kChineseName : kEnglishName;
    return engine::UserDefault::getInstance().setStringForKey(kLanguageKey, name);
}

std::optional<LanguageHelper::Language> LanguageHelper::LanguageOfName(std::string_view name) {
    if (name == kChineseName) {
        return Language::Chinese;
    }
    if (name == kEnglishName) {
        return Language::English;
    }
    return std::nullopt;
}

const char* LanguageHelper::ContentFolderFor(Language language) {
    return language == Language::Chinese ? "" : kEnglishFolder;
}

LanguageHelper::Language LanguageHelper::LanguageOfLocale(std::string_view locale) {
    std::string language;
    for (const char c : locale) {
        // "zh_TW.UTF-8" stops at the underscore and leaves "zh"; "C.UTF-8" leaves "c", which ends
        // as Other.
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        language += lower(c);
    }
    if (language == "en") {
        return Language::English;
    }
    if (language == "zh") {
        return Language::Chinese;
    }
    return Language::Other;
}

const char* LanguageHelper::TableFileFor(Language language) {
    return language == Language::Chinese ? kChineseTable : kEnglishTable;
}

bool LanguageHelper::LoadFromString(std::string_view text, std::string_view sourceName) {
    rapidjson::Document parsed;
    if (!engine::json::parse(parsed, text, sourceName)) {
        return false;
    }
    // Parsing into a local first keeps the old table until the new text has proved readable. Swap
    // then exchanges the contents without copying them.
    document.Swap(parsed);
    return true;
}

void LanguageHelper::Reset() {
    document.SetNull();
}
