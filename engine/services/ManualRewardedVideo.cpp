/*
 * Lets a test act as the rewarded-video service. The double sits in the shared slot of
 * RewardedVideo, so code going through getInstance reaches the same object the test holds. The
 * deliver methods pass their arguments straight to the current listener and change neither the
 * recorded requests nor the availability, so a test may send notifications in any order, even
 * without a show request.
 */
#include "engine/services/ManualRewardedVideo.h"

namespace engine::services {

std::shared_ptr<ManualRewardedVideo> ManualRewardedVideo::install() {
    // Ownership is shared with the slot, so the caller's pointer stays valid after another
    // implementation is installed.
    auto video = std::make_shared<ManualRewardedVideo>();
    RewardedVideo::setInstance(video);
    return video;
}

void ManualRewardedVideo::setAvailable(const std::string& placement, bool available) {
    if (available) {
        _available.insert(placement);
    } else {
        // Erasing a placement that was never available does nothing.
        _available.erase(placement);
    }
}

// Availability and the listener are kept; only the two request records are emptied.
void ManualRewardedVideo::clearRequests() {
    _cacheRequests.clear();
    _showRequests.clear();
}

// Each delivery holds the listener for its call, so a listener may replace itself safely.
void ManualRewardedVideo::deliverReceived(const std::string& placement) {
    if (auto l = _listener) {
        l->onReceived(placement);
    }
}

void ManualRewardedVideo::deliverFailed(const std::string& placement, const std::string& message) {
    if (auto l = _listener) {
        l->onFailed(placement, message);
    }
}

void ManualRewardedVideo::deliverWillPresent(const std::string& placement) {
    if (auto l = _listener) {
        l->onWillPresent(placement);
    }
}

void ManualRewardedVideo::deliverWillDismiss(const std::string& placement) {
    if (auto l = _listener) {
        l->onWillDismiss(placement);
    }
}

void ManualRewardedVideo::deliverDidDismiss(const std::string& placement) {
    if (auto l = _listener) {
        l->onDidDismiss(placement);
    }
}

void ManualRewardedVideo::deliverWillLeaveApplication(const std::string& placement) {
    if (auto l = _listener) {
        l->onWillLeaveApplication(placement);
    }
}

void ManualRewardedVideo::deliverReward(const std::string& placement, const std::string& currency, double amount) {
    if (auto l = _listener) {
        l->onReward(placement, currency, amount);
    }
}

// The reward goes out before the dismissals, so a listener can decide on dismissal whether one was
// earned. Each step reads the listener afresh: if it is replaced during the reward, the new one
// gets both dismissals.
void ManualRewardedVideo::playToEnd(const std::string& placement, const std::string& currency, double amount) {
    deliverWillPresent(placement);
    deliverReward(placement, currency, amount);
    deliverWillDismiss(placement);
    deliverDidDismiss(placement);
}

void ManualRewardedVideo::closeEarly(const std::string& placement) {
    deliverWillPresent(placement);
    deliverWillDismiss(placement);
    deliverDidDismiss(placement);
}

} // namespace engine::services
