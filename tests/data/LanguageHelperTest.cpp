/*
 * Checks how text tables are parsed and looked up, how locale names turn into a language, and how
 * a recorded choice outranks the device's language. The table is static state of LanguageHelper: a
 * load or a construction fills it and getString reads it, so the order of loads within a test
 * matters. Where the constructor picks the language itself, the test first writes the table files
 * through a ContentDirectory and pins the locale variables with ScopedLocale, since both decide
 * what gets read.
 */
#include "DataTestSupport.h"

#include "engine/io/UserDefault.h"

#include <cstdlib>
#include <optional>

namespace {

using data_test::DataTest;
using Language = LanguageHelper::Language;

// Sets the locale variables for one test and puts back what was there.
class ScopedLocale {
public:
    // All three variables are written each time, so the machine's own locale cannot leak into a
    // test. A null argument unsets the variable, while "" leaves it set but empty.
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }
    // A variable that did not exist before is unset again rather than set to "", which getenv
    // would report as present.
    ~ScopedLocale() {
        for (const auto& [name, value] : _saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    // The old value is copied into a std::string before setenv runs, because the pointer from
    // getenv may stop being valid once the environment changes.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // nullopt marks a variable that was not set at all, as opposed to one holding an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class LanguageHelperTest : public DataTest {};

TEST_F(LanguageHelperTest, LooksUpExactKeys) {
    // This holds only if the test starts with an empty table, whatever earlier tests loaded.
    EXPECT_EQ(LanguageHelper::getString("yes"), "no value");
    ASSERT_TRUE(LanguageHelper::LoadFromString(R"({"yes": "是", "empty": "", "number": 3, "nested": {"yes": "x"}})"));
    EXPECT_EQ(LanguageHelper::getString("yes"), "是");
    // An empty text is still a found entry, so it does not turn into the default.
    EXPECT_EQ(LanguageHelper::getString("empty"), "");
    EXPECT_EQ(LanguageHelper::getString("Yes"), "no value");
    EXPECT_EQ(LanguageHelper::getString("ye"), "no value");
    EXPECT_EQ(LanguageHelper::getString(""), "no value");
    // The explicit length of 5 keeps the zero byte and the x in the key. A lookup that treated the
    // key as a C string would stop after "yes" and wrongly find it.
    EXPECT_EQ(LanguageHelper::getString(std::string("yes\0x", 5)), "no value");
    // Values that are not text read as missing; only top-level members are keys.
    EXPECT_EQ(LanguageHelper::getString("number"), "no value");
    EXPECT_EQ(LanguageHelper::getString("nested"), "no value");
}

TEST_F(LanguageHelperTest, AFailedLoadKeepsTheEarlierTable) {
    ASSERT_TRUE(LanguageHelper::LoadFromString(R"({"yes": "Yes"})"));
    // The closing brace is missing, so the text breaks only after "yes" has been read. The live
    // table must stay untouched until the whole text has parsed.
    EXPECT_FALSE(LanguageHelper::LoadFromString(R"({"yes": "No")"));
    EXPECT_EQ(LanguageHelper::getString("yes"), "Yes");
    // A good load replaces the whole table.
    ASSERT_TRUE(LanguageHelper::LoadFromString(R"({"no": "No"})"));
    EXPECT_EQ(LanguageHelper::getString("yes"), "no value");
    EXPECT_EQ(LanguageHelper::getString("no"), "No");
    // An array is valid JSON, so the load reports success, but its elements do not become keys.
    ASSERT_TRUE(LanguageHelper::LoadFromString("[\"yes\"]"));
    EXPECT_EQ(LanguageHelper::getString("yes"), "no value");
}

TEST_F(LanguageHelperTest, LocaleNamesMapToLanguages) {
    // The language part is compared without regard to case and must end at a separator or at the
    // end of the name: "EN_gb" is English, but "eng" is not, although it begins with "en".
    const std::pair<const char*, Language> cases[] = {
        {"en", Language::English},
        {"en_US.UTF-8", Language::English},
        {"EN_gb", Language::English},
        {"zh_TW.UTF-8", Language::Chinese},
        {"zh_CN", Language::Chinese},
        {"zh-Hant", Language::Chinese},
        {"ja_JP.UTF-8", Language::Other},
        {"C", Language::Other},
        {"C.UTF-8", Language::Other},
        {"POSIX", Language::Other},
        {"", Language::Other},
        {"eng", Language::Other},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LanguageHelper::LanguageOfLocale(locale), language) << locale;
    }
    EXPECT_STREQ(LanguageHelper::TableFileFor(Language::Chinese), "lang/cht.json");
    EXPECT_STREQ(LanguageHelper::TableFileFor(Language::English), "lang/en.json");
    EXPECT_STREQ(LanguageHelper::TableFileFor(Language::Other), "lang/en.json");
}

TEST_F(LanguageHelperTest, DeviceLanguageFollowsLocaleVariablePrecedence) {
    {
        // The other two variables say English, so Chinese can only come from LC_ALL.
        ScopedLocale locale("zh_TW.UTF-8", "en_US", "en_US");
        EXPECT_EQ(LanguageHelper::DeviceLanguage(), Language::Chinese);
    }
    {
        // An empty LC_ALL counts as not set, and the search moves on to LC_MESSAGES, which comes
        // before LANG.
        ScopedLocale locale("", "zh_TW", "en_US");
        EXPECT_EQ(LanguageHelper::DeviceLanguage(), Language::Chinese);
    }
    {
        ScopedLocale locale(nullptr, nullptr, "en_US.UTF-8");
        EXPECT_EQ(LanguageHelper::DeviceLanguage(), Language::English);
    }
    {
        ScopedLocale locale(nullptr, nullptr, nullptr);
        EXPECT_EQ(LanguageHelper::DeviceLanguage(), Language::Other);
    }
}

TEST_F(LanguageHelperTest, ConstructorReadsTheTableOfTheDeviceLanguage) {
    data_test::ContentDirectory content;
    content.write("lang/cht.json", R"({"yes": "是"})");
    content.write("lang/en.json", R"({"yes": "Yes"})");
    {
        ScopedLocale locale(nullptr, nullptr, "zh_TW.UTF-8");
        // The temporary is gone at the end of the statement, but the table its constructor loaded
        // is static and stays for getString.
        LanguageHelper();
        EXPECT_EQ(LanguageHelper::getString("yes"), "是");
    }
    {
        // French maps to Language::Other, which shares the English table.
        ScopedLocale locale(nullptr, nullptr, "fr_FR.UTF-8");
        LanguageHelper();
        EXPECT_EQ(LanguageHelper::getString("yes"), "Yes");
    }
    {
        // Every construction reads the file again; a missing file keeps what was loaded.
        ScopedLocale locale("en", nullptr, nullptr);
        content.write("lang/en.json", R"({"yes": "OK"})");
        LanguageHelper();
        EXPECT_EQ(LanguageHelper::getString("yes"), "OK");
        content.remove("lang/en.json");
        LanguageHelper();
        EXPECT_EQ(LanguageHelper::getString("yes"), "OK");
    }
}

} // namespace

namespace {

TEST_F(LanguageHelperTest, ARecordedChoiceOutranksTheDeviceLanguage) {
    data_test::ContentDirectory content;
    content.write("lang/cht.json", R"({"yes": "是"})");
    content.write("lang/en.json", R"({"yes": "Yes"})");
    // LANG stays Chinese for the whole test, so any English answer below must come from the
    // record.
    ScopedLocale locale(nullptr, nullptr, "zh_TW.UTF-8");
    EXPECT_EQ(LanguageHelper::ChosenLanguage(), Language::Chinese);
    ASSERT_TRUE(LanguageHelper::RecordLanguage(Language::English));
    // The choice is stored as a short name that LanguageOfName can read back, not as the number of
    // the enum value.
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey(LanguageHelper::kLanguageKey), "en");
    EXPECT_EQ(LanguageHelper::ChosenLanguage(), Language::English);
    LanguageHelper();
    EXPECT_EQ(LanguageHelper::getString("yes"), "Yes");
    // A record the game cannot read is no choice.
    engine::UserDefault::getInstance().setStringForKey(LanguageHelper::kLanguageKey, "jp");
    EXPECT_EQ(LanguageHelper::ChosenLanguage(), Language::Chinese);

    EXPECT_EQ(LanguageHelper::LanguageOfName("cht"), Language::Chinese);
    EXPECT_EQ(LanguageHelper::LanguageOfName("en"), Language::English);
    // Recorded names are matched exactly, unlike locale names, where case does not matter.
    EXPECT_EQ(LanguageHelper::LanguageOfName("EN"), std::nullopt);
    EXPECT_STREQ(LanguageHelper::ContentFolderFor(Language::Chinese), "");
    EXPECT_STREQ(LanguageHelper::ContentFolderFor(Language::English), "en/");
    EXPECT_STREQ(LanguageHelper::ContentFolderFor(Language::Other), "en/");
}

// The game's fixed texts come from the shipped tables: the Chinese ones exactly as the game has always shown them.
TEST_F(LanguageHelperTest, FixedTextsOfTheShippedTablesInBothLanguages) {
    struct Case {
        const char* key;
        const char* chinese;
        const char* english;
    };
    // Spaces are part of the texts: "Got " and "Day " end with one and " x" begins with one, so a
    // trimmed table entry fails here.
    const Case cases[] = {
        {"got_item_prefix", "得到", "Got "},
        {"name_stored", "名字已登入！", "Name saved!"},
        {"exploration_initial", "探索度0%", "Explored 0%"},
        {"list_separator", "、", ", "},
        {"detail_colon", "：", ": "},
        {"count_mark", "x", " x"},
        {"check_in_day", "Day", "Day "},
    };
    engine::FileUtils::getInstance().setSearchPaths({KOBORU_ASSETS_DIR});
    for (const Language language : {Language::Chinese, Language::English}) {
        // The braces matter: with parentheses the statement would declare a variable called
        // language instead of constructing a temporary from it.
        LanguageHelper{language};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(LanguageHelper::getString(c.key, "fallback"),
                      language == Language::Chinese ? c.chinese : c.english);
        }
    }
    // The last table loaded was the English one, so getting the Chinese fallback back shows that
    // Reset emptied it.
    LanguageHelper::Reset();
    EXPECT_EQ(LanguageHelper::getString("got_item_prefix", "得到"), "得到");
}

} // namespace
