#pragma once

#include "engine/services/RewardedVideo.h"

#include <set>
#include <string>
#include <vector>

namespace engine::services {

// Test double with manual control: records every cache and show request, answers isAvailable from what the
// test set, and sends the listener whatever notification the test asks for. Nothing happens on its own: a
// cached placement stays unavailable and a shown one stays available until the test says otherwise.
class ManualRewardedVideo : public RewardedVideo {
public:
    // Makes a double, installs it as the active rewarded video and returns it.
    static std::shared_ptr<ManualRewardedVideo> install();

    void setListener(std::shared_ptr<RewardedVideoListener> listener) override { _listener = std::move(listener); }
    bool isAvailable(const std::string& placement) const override { return _available.count(placement) != 0; }
    void cache(const std::string& placement) override { _cacheRequests.push_back(placement); }
    void show(const std::string& placement) override { _showRequests.push_back(placement); }

    void setAvailable(const std::string& placement, bool available);
    const std::vector<std::string>& getCacheRequests() const { return _cacheRequests; }
    const std::vector<std::string>& getShowRequests() const { return _showRequests; }
    RewardedVideoListener* getListener() const { return _listener.get(); }
    void clearRequests();

    // Single notifications, as the service would send them; without a listener they go nowhere.
    void deliverReceived(const std::string& placement);
    void deliverFailed(const std::string& placement, const std::string& message);
    void deliverWillPresent(const std::string& placement);
    void deliverWillDismiss(const std::string& placement);
    void deliverDidDismiss(const std::string& placement);
    void deliverWillLeaveApplication(const std::string& placement);
    void deliverReward(const std::string& placement, const std::string& currency, double amount);

    // A whole video: will present, reward, will dismiss, did dismiss.
    void playToEnd(const std::string& placement, const std::string& currency = "coins", double amount = 1.0);
    // A video closed early: will present, will dismiss, did dismiss.
    void closeEarly(const std::string& placement);

private:
    std::shared_ptr<RewardedVideoListener> _listener;
    std::set<std::string> _available;
    std::vector<std::string> _cacheRequests;
    std::vector<std::string> _showRequests;
};

} // namespace engine::services
