/*
 * Turns each social service callback into one debug log line and does nothing else, so a log-in or
 * share leaves no other trace here.
 */
#include "services/FBListener.h"

#include "engine/base/Log.h"

namespace Koboru {

void FBListener::onLogin(bool loggedIn, const std::string& message) {
    // The printf-style format takes C strings, hence c_str().
    engine::logAt(engine::LogLevel::Debug, "%s isLogin=%d msg[%s]", "onLogin", loggedIn ? 1 : 0, message.c_str());
}

void FBListener::onShareSucceeded(const std::string& message) {
    engine::logAt(engine::LogLevel::Debug, "%s onSharedSuccess[%s]", "onSharedSuccess", message.c_str());
}

void FBListener::onShareFailed(const std::string& message) {
    engine::logAt(engine::LogLevel::Debug, "%s[%s]", "onSharedFailed", message.c_str());
}

void FBListener::onShareCancelled() {
    engine::logAt(engine::LogLevel::Debug, "%s onSharedCancel", "onSharedCancel");
}

} // namespace Koboru
