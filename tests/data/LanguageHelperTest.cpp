#include "DataTestSupport.h"

#include <cstdlib>
#include <optional>

namespace {

using data_test::DataTest;
using Language = LanguageHelper::Language;

// Sets the locale variables for one test and puts back what was there.
class ScopedLocale {
public:
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }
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
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class LanguageHelperTest : public DataTest {};

TEST_F(LanguageHelperTest, LooksUpExactKeys) {
    EXPECT_EQ(LanguageHelper::getString("yes"), "no value");
    ASSERT_TRUE(LanguageHelper::LoadFromString(R"({"yes": "是", "empty": "", "number": 3, "nested": {"yes": "x"}})"));
    EXPECT_EQ(LanguageHelper::getString("yes"), "是");
    EXPECT_EQ(LanguageHelper::getString("empty"), "");
    EXPECT_EQ(LanguageHelper::getString("Yes"), "no value");
    EXPECT_EQ(LanguageHelper::getString("ye"), "no value");
    EXPECT_EQ(LanguageHelper::getString(""), "no value");
    EXPECT_EQ(LanguageHelper::getString(std::string("yes\0x", 5)), "no value");
    // Values that are not text read as missing; only top-level members are keys.
    EXPECT_EQ(LanguageHelper::getString("number"), "no value");
    EXPECT_EQ(LanguageHelper::getString("nested"), "no value");
}

TEST_F(LanguageHelperTest, AFailedLoadKeepsTheEarlierTable) {
    ASSERT_TRUE(LanguageHelper::LoadFromString(R"({"yes": "Yes"})"));
    EXPECT_FALSE(LanguageHelper::LoadFromString(R"({"yes": "No")"));
    EXPECT_EQ(LanguageHelper::getString("yes"), "Yes");
    // A good load replaces the whole table.
    ASSERT_TRUE(LanguageHelper::LoadFromString(R"({"no": "No"})"));
    EXPECT_EQ(LanguageHelper::getString("yes"), "no value");
    EXPECT_EQ(LanguageHelper::getString("no"), "No");
    ASSERT_TRUE(LanguageHelper::LoadFromString("[\"yes\"]"));
    EXPECT_EQ(LanguageHelper::getString("yes"), "no value");
}

TEST_F(LanguageHelperTest, LocaleNamesMapToLanguages) {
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
        ScopedLocale locale("zh_TW.UTF-8", "en_US", "en_US");
        EXPECT_EQ(LanguageHelper::DeviceLanguage(), Language::Chinese);
    }
    {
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
        LanguageHelper();
        EXPECT_EQ(LanguageHelper::getString("yes"), "是");
    }
    {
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
