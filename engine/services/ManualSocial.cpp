/*
 * Lets a test act as the social service: requests are only recorded, and results reach the
 * listener when a deliver method is called.
 */
#include "engine/services/ManualSocial.h"

namespace engine::services {

std::shared_ptr<ManualSocial> ManualSocial::install() {
    auto social = std::make_shared<ManualSocial>();
    Social::setInstance(social);
    return social;
}

bool ManualSocial::canPresent(const PhotoShare& share) const {
    // Recording inside a const method works because the list is mutable; refused requests are
    // recorded too.
    _checks.push_back(share);
    return _canPresent;
}

// Only notifies: isLoggedIn keeps its value until setLoggedIn changes it.
void ManualSocial::deliverLogin(bool loggedIn, const std::string& message) {
    if (auto l = _listener) {
        l->onLogin(loggedIn, message);
    }
}

void ManualSocial::deliverShareSucceeded(const std::string& message) {
    if (auto l = _listener) {
        l->onShareSucceeded(message);
    }
}

void ManualSocial::deliverShareFailed(const std::string& message) {
    if (auto l = _listener) {
        l->onShareFailed(message);
    }
}

void ManualSocial::deliverShareCancelled() {
    if (auto l = _listener) {
        l->onShareCancelled();
    }
}

} // namespace engine::services
