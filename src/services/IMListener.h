#pragma once

#include "engine/services/RewardedVideoListener.h"

namespace Koboru {

// Receives the rewarded-video service's notifications (on the main thread, where the service delivers them),
// writes one line of each to the engine's debug log, and passes the closing and reward notifications on to
// ADHander. It has no state: a completed video brings the reward and then the closing, so both of the
// handler's callbacks run; a video closed early brings only the closing.
class IMListener : public engine::services::RewardedVideoListener {
public:
    void onReceived(const std::string& placement) override;
    void onFailed(const std::string& placement, const std::string& message) override;
    void onWillPresent(const std::string& placement) override;
    void onWillDismiss(const std::string& placement) override;
    void onDidDismiss(const std::string& placement) override;
    void onWillLeaveApplication(const std::string& placement) override;
    void onReward(const std::string& placement, const std::string& currency, double amount) override;
};

} // namespace Koboru
