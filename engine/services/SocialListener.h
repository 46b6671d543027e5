#pragma once

#include <string>

namespace engine::services {

// Receives the social service's results on the main thread. Every notification does nothing unless overridden.
class SocialListener {
public:
    virtual ~SocialListener() = default;

    virtual void onLogin(bool loggedIn, const std::string& message) {
        (void)loggedIn;
        (void)message;
    }
    virtual void onShareSucceeded(const std::string& message) { (void)message; }
    virtual void onShareFailed(const std::string& message) { (void)message; }
    virtual void onShareCancelled() {}
};

} // namespace engine::services
