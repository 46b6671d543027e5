#include "services/ADHander.h"

#include "engine/services/RewardedVideo.h"
#include "record/GameRecord.h"
#include "services/IMListener.h"

namespace Koboru {

namespace {

engine::services::RewardedVideo& video() {
    return engine::services::RewardedVideo::getInstance();
}

std::unique_ptr<ADHander>& instanceSlot() {
    // The video service is made before this slot, so at exit it is destroyed after the handler, whose destructor
    // still talks to it.
    video();
    static std::unique_ptr<ADHander> instance;
    return instance;
}

// Runs a copy, so a callback that replaces the callbacks (a screen opening the next offer) does not destroy
// itself while it runs.
void invoke(const ADHander::Callback& callback) {
    if (ADHander::Callback call = callback) {
        call(nullptr);
    }
}

} // namespace

ADHander& ADHander::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new ADHander());
    }
    return *slot;
}

void ADHander::destroyInstance() {
    instanceSlot().reset();
}

ADHander::ADHander() : _listener(std::make_shared<IMListener>()) {
    video().setListener(_listener);
}

ADHander::~ADHander() {
    video().setListener(nullptr);
}

void ADHander::CheckAllAD() {
    for (const char* placement : kPlacements) {
        CheckRewardADReady(placement);
    }
}

bool ADHander::CheckRewardADReady(const std::string& placement) {
    if (video().isAvailable(placement)) {
        return true;
    }
    video().cache(placement);
    return false;
}

void ADHander::FireRewardAD(const std::string& placement) {
    video().show(placement);
}

void ADHander::SetRewardCallbackFunction(Callback fn) {
    _rewardCallback = std::move(fn);
}

void ADHander::SetCancelCallbackFunction(Callback fn) {
    _cancelCallback = std::move(fn);
}

void ADHander::FinishRewardAD(const std::string& placement, const std::string& currency) {
    (void)placement;
    (void)currency;
    invoke(_rewardCallback);
    auto& record = GameRecord::getInstance();
    record.UpdateDailyQuest(kVideoDailyQuest, 1);
    record.SaveTimeRecord();
}

void ADHander::CancelRewardAD(const std::string& placement) {
    (void)placement;
    invoke(_cancelCallback);
}

} // namespace Koboru
