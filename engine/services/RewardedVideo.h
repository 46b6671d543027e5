#pragma once

#include "engine/services/RewardedVideoListener.h"

#include <memory>
#include <string>

namespace engine::services {

// The rewarded-video half of the services stand-in: per named placement, whether a video is ready, loading
// one (cache) and playing it (show); outcomes reach the one registered listener. getInstance() reaches the
// installed implementation; setInstance() installs another, resetInstance() returns to the local one.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;

    // Replaces the listener; nullptr removes it.
    virtual void setListener(std::shared_ptr<RewardedVideoListener> listener) = 0;
    virtual bool isAvailable(const std::string& placement) const = 0;
    // Starts loading a video of the placement unless one is ready or loading.
    virtual void cache(const std::string& placement) = 0;
    // Plays a ready video; without one nothing happens but a log line.
    virtual void show(const std::string& placement) = 0;

    // The installed implementation; a LocalRewardedVideo is made on first use when none is.
    static RewardedVideo& getInstance();
    static void setInstance(std::shared_ptr<RewardedVideo> video);
    static void resetInstance();
};

} // namespace engine::services
