/*
 * Keeps the current Application and the GL attributes in file-level variables, so the attributes
 * can be set and read without an instance. Language and link requests go to the host first;
 * language then falls back to the locale variables and finally to English, while opening an
 * address fails without a host.
 */
#include "engine/app/Application.h"

#include "engine/base/Log.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

Application* gApplication = nullptr;
GLContextAttrs gAttrs;

// "zh_TW.UTF-8" -> "zh"; "C" and "POSIX" mean no language.
std::string languageFromLocale(const char* locale) {
    if (!locale || !*locale) {
        return {};
    }
    std::string code;
    // Stops at the first non-letter, so "en_US" and "en-US" both give "en". The cast is needed
    // because isalpha is undefined for negative char values.
    for (const char* p = locale; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    if (code == "c" || code == "posix" || code.size() < 2 || code.size() > 3) {
        return {};
    }
    return code;
}

} // namespace

Application::Application() {
    if (gApplication) {
        logAt(LogLevel::Warning, "a second Application replaces the first");
    }
    gApplication = this;
}

Application::~Application() {
    // If a newer Application has taken over, destroying the older one has to leave the pointer
    // alone.
    if (gApplication == this) {
        gApplication = nullptr;
    }
}

Application* Application::getInstance() {
    return gApplication;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    gAttrs = attrs;
}

const GLContextAttrs& Application::getGLContextAttrs() {
    return gAttrs;
}

std::string Application::getCurrentLanguageCode() const {
    if (_host) {
        if (std::string code = _host->getLanguageCode(); !code.empty()) {
            return code;
        }
    }
    // The first variable that is set wins, as for the C library's message catalogues.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, but a set one ends the search even without a
        // language: LC_ALL=C gives "en" whatever LANG says.
        if (value && *value) {
            const std::string code = languageFromLocale(value);
            return code.empty() ? "en" : code;
        }
    }
    return "en";
}

bool Application::openURL(const std::string& url) {
    return _host && _host->openURL(url);
}

} // namespace engine
