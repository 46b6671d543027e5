#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Ref;
}

namespace Koboru {

class IMListener;

// The game's single gate to the rewarded-video service: pre-loads the placements, tells a screen whether a
// video is ready, plays one, and hands the outcome to whichever callbacks were set last. The placement a
// notification names is not compared with anything, so a screen that sets its callbacks receives the reward of
// any video, including one another screen started. Every video watched to the end also credits daily quest 1
// and saves the record's "time" section. Main thread only.
class ADHander {
public:
    // Called with no object; either may be empty.
    using Callback = std::function<void(engine::Ref*)>;

    // Placement names, as configured in the service.
    static constexpr const char* kEnergy = "energy";
    static constexpr const char* kMoney = "money";
    static constexpr const char* kLevelAgain = "level_again";
    static constexpr const char* kRefillCans = "refill_cans";
    static constexpr const char* kShoppingMoney = "shopping_money";
    static constexpr const char* kGameFly = "game_fly";
    static constexpr const char* kRefreshShop = "refresh_shop";
    static constexpr std::array<const char*, 7> kPlacements = {kEnergy,        kMoney,   kLevelAgain, kRefillCans,
                                                               kShoppingMoney, kGameFly, kRefreshShop};
    // The daily quest a finished video credits.
    static constexpr int kVideoDailyQuest = 1;

    // The first call creates the handler and its IMListener and registers the listener with the active
    // rewarded-video service.
    static ADHander& getInstance();
    // Unregisters the listener and drops the handler and its callbacks (tests). Call it before the services
    // are reset.
    static void destroyInstance();

    // CheckRewardADReady for every placement, in table order, so videos load before a dialog needs one.
    void CheckAllAD();
    // Whether a video of the placement can be played now; when not, starts loading one and returns false.
    bool CheckRewardADReady(const std::string& placement);
    // Asks the service to play a video of the placement.
    void FireRewardAD(const std::string& placement);

    // Replace the callbacks; they stay set until replaced again.
    void SetRewardCallbackFunction(Callback fn);
    void SetCancelCallbackFunction(Callback fn);

    // A video was watched to the end: the reward callback, daily quest 1 credited, "time" saved.
    void FinishRewardAD(const std::string& placement, const std::string& currency);
    // A video is being closed: the cancel callback.
    void CancelRewardAD(const std::string& placement);

    ADHander(const ADHander&) = delete;
    ADHander& operator=(const ADHander&) = delete;

private:
    ADHander();
    ~ADHander();
    friend struct std::default_delete<ADHander>;

    std::shared_ptr<IMListener> _listener;
    Callback _rewardCallback;
    Callback _cancelCallback;
};

} // namespace Koboru
