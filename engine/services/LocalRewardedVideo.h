#pragma once

#include "engine/services/RewardedVideo.h"
#include "engine/services/RewardedVideoView.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine::services {

// Desktop stand-in for rewarded video, driven by frame time. A cached placement becomes ready kLoadSeconds
// later (onReceived). Showing it uses it up and plays a simulated video of kVideoSeconds behind a view with a
// countdown and a close control: watched to the end it reports onReward, then onWillDismiss and onDidDismiss;
// closed early only the last two. While it has something to time it runs on the Director's scheduler, so a
// paused or stopped frame loop pauses it too. Main thread only.
class LocalRewardedVideo : public RewardedVideo {
public:
    static constexpr float kLoadSeconds = 1.0f;
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr const char* kCurrency = "coins";
    static constexpr double kAmount = 1.0;

    LocalRewardedVideo() = default;
    ~LocalRewardedVideo() override;
    LocalRewardedVideo(const LocalRewardedVideo&) = delete;
    LocalRewardedVideo& operator=(const LocalRewardedVideo&) = delete;

    void setListener(std::shared_ptr<RewardedVideoListener> listener) override { _listener = std::move(listener); }
    bool isAvailable(const std::string& placement) const override { return _ready.count(placement) != 0; }
    void cache(const std::string& placement) override;
    void show(const std::string& placement) override;

    // Without a view the video still runs its course, unseen.
    void setView(std::shared_ptr<RewardedVideoView> view) { _view = std::move(view); }
    // What the close control does: ends the playing video early.
    void close();
    bool isShowing() const { return _playing; }
    const std::string& getShowingPlacement() const { return _showing; }
    // Seconds still to watch; 0 when no video plays.
    float getSecondsLeft() const { return _playing ? _secondsLeft : 0.0f; }

    // Advances loading and the playing video by dt seconds; the scheduler calls it every frame.
    void update(float dt);

private:
    void startTicking();
    void stopTickingIfIdle();
    void finishVideo(bool watched);

    std::shared_ptr<RewardedVideoListener> _listener;
    std::shared_ptr<RewardedVideoView> _view;
    std::map<std::string, float> _loading; // placement -> seconds until ready
    std::set<std::string> _ready;
    std::string _showing;
    bool _playing = false;
    bool _finishing = false;
    float _secondsLeft = 0.0f;
    int _shownSeconds = 0;
    // Tells a close control which video it belongs to, so a stale one does nothing.
    unsigned int _videoSerial = 0;
    // Lets close controls that outlive this object find out.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace engine::services
