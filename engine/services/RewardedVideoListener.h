#pragma once

#include <string>

namespace engine::services {

// Receives the rewarded-video service's notifications, on the main thread; each names its placement. A video
// watched to the end brings onReward and then the two dismiss notifications; one closed early brings only the
// dismiss notifications. Every notification does nothing unless overridden.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;

    // A video of the placement finished loading and can be shown.
    virtual void onReceived(const std::string& placement) { (void)placement; }
    virtual void onFailed(const std::string& placement, const std::string& message) {
        (void)placement;
        (void)message;
    }
    virtual void onWillPresent(const std::string& placement) { (void)placement; }
    virtual void onWillDismiss(const std::string& placement) { (void)placement; }
    virtual void onDidDismiss(const std::string& placement) { (void)placement; }
    virtual void onWillLeaveApplication(const std::string& placement) { (void)placement; }
    virtual void onReward(const std::string& placement, const std::string& currency, double amount) {
        (void)placement;
        (void)currency;
        (void)amount;
    }
};

} // namespace engine::services
