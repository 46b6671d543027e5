/*
 * Tests where the application takes its language code from: the host if one is set, otherwise the
 * locale variables of the process. A scope guard saves those variables first and puts them back at
 * the end, so the test can rewrite them freely.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

class TestApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

class FixedHost : public Host {
public:
    const char* getName() const override { return "fixed"; }
    std::string getLanguageCode() const override { return "zh"; }
};

// Puts the locale variables back as they were, so later tests see the process's own environment.
class SavedLocale {
public:
    SavedLocale() {
        for (int i = 0; i < 3; ++i) {
            // The value is copied because the pointer from getenv may not survive later changes to
            // the environment. A separate flag tells an unset variable from an empty one.
            const char* v = std::getenv(kNames[i]);
            _had[i] = v != nullptr;
            _values[i] = v ? v : "";
        }
    }
    ~SavedLocale() {
        for (int i = 0; i < 3; ++i) {
            if (_had[i]) {
                ::setenv(kNames[i], _values[i].c_str(), 1);
            } else {
                ::unsetenv(kNames[i]);
            }
        }
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    bool _had[3] = {};
    std::string _values[3];
};

TEST(ApplicationTest, LanguageComesFromTheHostThenTheEnvironment) {
    SavedLocale saved;
    TestApplication app;
    EXPECT_EQ(Application::getInstance(), &app);
    const struct {
        const char* lcAll;
        const char* lang;
        const char* code;
    } cases[] = {
        {nullptr, "zh_TW.UTF-8", "zh"}, {"en_GB.UTF-8", "zh_TW.UTF-8", "en"},
        {nullptr, "C", "en"},           {nullptr, "POSIX", "en"},
        {nullptr, nullptr, "en"},       {"ja_JP", nullptr, "ja"},
    };
    // All three variables are cleared before each row, so nothing leaks in from the previous row
    // or the caller's shell. LC_ALL wins over LANG, and "C", "POSIX" or no locale give "en".
    for (const auto& c : cases) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("LANG");
        if (c.lcAll) {
            ::setenv("LC_ALL", c.lcAll, 1);
        }
        if (c.lang) {
            ::setenv("LANG", c.lang, 1);
        }
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code) << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
    }
    FixedHost host;
    app.setHost(&host);
    EXPECT_EQ(app.getCurrentLanguageCode(), "zh");
    EXPECT_FALSE(app.openURL("https://example.invalid/"));
    // The host is declared after the application and so is destroyed first; detaching it keeps the
    // application from holding a dangling pointer.
    app.setHost(nullptr);
}

} // namespace
} // namespace engine
