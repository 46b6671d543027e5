/*
 * Holds the one active rewarded-video implementation and creates the local one on demand.
 */
#include "engine/services/RewardedVideo.h"

#include "engine/services/LocalRewardedVideo.h"

namespace engine::services {

namespace {

std::shared_ptr<RewardedVideo>& activeSlot() {
    static std::shared_ptr<RewardedVideo> active;
    return active;
}

} // namespace

RewardedVideo& RewardedVideo::getInstance() {
    auto& slot = activeSlot();
    if (!slot) {
        slot = std::make_shared<LocalRewardedVideo>();
    }
    return *slot;
}

// The previous implementation is released, so references from getInstance should not be kept
// across this call. Passing nullptr acts like resetInstance.
void RewardedVideo::setInstance(std::shared_ptr<RewardedVideo> video) {
    activeSlot() = std::move(video);
}

void RewardedVideo::resetInstance() {
    activeSlot().reset();
}

} // namespace engine::services
