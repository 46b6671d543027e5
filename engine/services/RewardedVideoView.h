#pragma once

#include <functional>
#include <string>

namespace engine::services {

// The picture of the local stand-in's simulated video: an overlay above everything with a countdown and a close
// control. LocalRewardedVideo decides everything; the view only shows it and reports the close control.
class RewardedVideoView {
public:
    virtual ~RewardedVideoView() = default;

    // Puts the overlay up; the close control calls close (harmless after the video has ended).
    virtual void open(const std::string& placement, int secondsLeft, std::function<void()> close) = 0;
    // Whole seconds still to watch, counting down to 0.
    virtual void setSecondsLeft(int seconds) = 0;
    // Takes the overlay down.
    virtual void dismiss() = 0;
};

} // namespace engine::services
