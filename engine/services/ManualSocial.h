#pragma once

#include "engine/services/Social.h"

namespace engine::services {

// Test double with manual control: records log-in requests (their permission lists) and presented shares,
// answers isLoggedIn and canPresent from what the test set, and sends the listener the results the test asks
// for. A log-in request does not log in by itself.
class ManualSocial : public Social {
public:
    // Makes a double, installs it as the active social service and returns it.
    static std::shared_ptr<ManualSocial> install();

    void setListener(std::shared_ptr<SocialListener> listener) override { _listener = std::move(listener); }
    void login(const std::vector<std::string>& readPermissions) override { _logins.push_back(readPermissions); }
    bool isLoggedIn() const override { return _loggedIn; }
    bool canPresent(const PhotoShare& share) const override;
    void present(const PhotoShare& share) override { _presented.push_back(share); }

    void setLoggedIn(bool loggedIn) { _loggedIn = loggedIn; }
    void setCanPresent(bool canPresent) { _canPresent = canPresent; }
    const std::vector<std::vector<std::string>>& getLoginRequests() const { return _logins; }
    const std::vector<PhotoShare>& getPresentedShares() const { return _presented; }
    // Every request canPresent was asked about, in order.
    const std::vector<PhotoShare>& getPresentChecks() const { return _checks; }
    SocialListener* getListener() const { return _listener.get(); }

    void deliverLogin(bool loggedIn, const std::string& message);
    void deliverShareSucceeded(const std::string& message);
    void deliverShareFailed(const std::string& message);
    void deliverShareCancelled();

private:
    std::shared_ptr<SocialListener> _listener;
    bool _loggedIn = false;
    bool _canPresent = true;
    std::vector<std::vector<std::string>> _logins;
    std::vector<PhotoShare> _presented;
    mutable std::vector<PhotoShare> _checks;
};

} // namespace engine::services
