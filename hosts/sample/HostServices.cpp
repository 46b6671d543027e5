#include "sample/HostServices.h"

#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/NodeRewardedVideoView.h"

#include <memory>

void installHostServiceViews() {
    using namespace engine::services;
    if (auto* local = dynamic_cast<LocalRewardedVideo*>(&RewardedVideo::getInstance())) {
        local->setView(std::make_shared<NodeRewardedVideoView>());
    }
}
