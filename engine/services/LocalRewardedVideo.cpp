/*
 * Simulates rewarded videos with countdowns advanced by a scheduler timer. A placement moves from
 * _loading to _ready, and show() takes it out of _ready to play it; both the end of the countdown
 * and close() lead to finishVideo(), which notifies the listener and the view. Listeners may call
 * back into the object, so state is changed before they are told and checked again afterwards. The
 * timer runs only while something is loading or playing.
 */
#include "engine/services/LocalRewardedVideo.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <cmath>
#include <vector>

namespace engine::services {

namespace {

constexpr const char* kTickKey = "engine.services.LocalRewardedVideo";

int wholeSecondsLeft(float seconds) {
    // Rounds up, so 4.2 seconds left shows as 5 and 0 appears only once the time is used up.
    return static_cast<int>(std::ceil(seconds));
}

} // namespace

LocalRewardedVideo::~LocalRewardedVideo() {
    if (Director* director = Director::peekInstance()) {
        // The scheduled callback holds a plain pointer to this object, so it has to go before the
        // object does.
        director->getScheduler()->unschedule(kTickKey, this);
    }
}

void LocalRewardedVideo::cache(const std::string& placement) {
    if (_ready.count(placement) || _loading.count(placement)) {
        return;
    }
    _loading[placement] = kLoadSeconds;
    startTicking();
}

void LocalRewardedVideo::show(const std::string& placement) {
    if (_playing || _finishing) {
        logAt(LogLevel::Warning, "rewarded video: \"%s\" asked for while \"%s\" plays; ignored", placement.c_str(),
              _showing.c_str());
        return;
    }
    // Erasing both tests for readiness and uses the video up; the placement must be cached again
    // before another show().
    if (_ready.erase(placement) == 0) {
        logAt(LogLevel::Warning, "rewarded video: no video ready for \"%s\"", placement.c_str());
        return;
    }
    _playing = true;
    _showing = placement;
    _secondsLeft = kVideoSeconds;
    _shownSeconds = wholeSecondsLeft(kVideoSeconds);
    const unsigned int serial = ++_videoSerial;
    startTicking();
    // The local copy keeps the listener alive during the call, even if it installs another one
    // from inside it.
    if (auto listener = _listener) {
        listener->onWillPresent(placement);
    }
    if (!_playing || _videoSerial != serial) {
        return; // closed by the listener already
    }
    if (auto view = _view) {
        std::weak_ptr<int> alive = _alive;
        // The alive check has to come first: once this object is gone, the other conditions would
        // read freed members.
        view->open(placement, _shownSeconds, [this, alive, serial] {
            if (!alive.expired() && _playing && _videoSerial == serial) {
                close();
            }
        });
    }
}

void LocalRewardedVideo::close() {
    if (_playing) {
        finishVideo(false);
    }
}

void LocalRewardedVideo::update(float dt) {
    // Written as a negation so that a NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) {
        return;
    }
    // Time moves first for everything that was running; notifications follow, so what a listener starts in
    // reply begins with the next frame.
    const unsigned int serial = _videoSerial;
    bool videoEnded = false;
    if (_playing) {
        _secondsLeft -= dt;
        videoEnded = _secondsLeft <= 0.0f;
    }
    std::vector<std::string> loaded;
    for (auto& [placement, left] : _loading) {
        left -= dt;
        if (left <= 0.0f) {
            loaded.push_back(placement);
        }
    }
    for (const auto& placement : loaded) {
        _loading.erase(placement);
        _ready.insert(placement);
    }

    if (_playing && _videoSerial == serial) {
        if (videoEnded) {
            finishVideo(true);
        } else if (wholeSecondsLeft(_secondsLeft) != _shownSeconds) {
            _shownSeconds = wholeSecondsLeft(_secondsLeft);
            if (auto view = _view) {
                view->setSecondsLeft(_shownSeconds);
            }
        }
    }
    for (const auto& placement : loaded) {
        if (auto listener = _listener) {
            listener->onReceived(placement);
        }
    }
    stopTickingIfIdle();
}

void LocalRewardedVideo::finishVideo(bool watched) {
    const std::string placement = _showing;
    _playing = false;
    // Stays set until onDidDismiss has returned, so a show() from any of these notifications is
    // refused. cache() still works there.
    _finishing = true;
    _showing.clear();
    // Makes the close control handed out for this video stale.
    ++_videoSerial;
    // One copy serves all three notifications, so a listener replaced midway still gets the rest
    // of its sequence.
    auto listener = _listener;
    if (watched && listener) {
        listener->onReward(placement, kCurrency, kAmount);
    }
    if (listener) {
        listener->onWillDismiss(placement);
    }
    if (auto view = _view) {
        view->dismiss();
    }
    if (listener) {
        listener->onDidDismiss(placement);
    }
    _finishing = false;
    stopTickingIfIdle();
}

void LocalRewardedVideo::startTicking() {
    Scheduler* scheduler = Director::getInstance().getScheduler();
    // Both cache() and show() come here, so the timer may already be running. Interval 0 calls
    // update() every frame with the scheduler's scaled time.
    if (!scheduler->isScheduled(kTickKey, this)) {
        scheduler->schedule([this](float dt) { update(dt); }, this, 0.0f, false, kTickKey);
    }
}

void LocalRewardedVideo::stopTickingIfIdle() {
    // A listener may have cached another placement during the notifications, in which case
    // _loading is not empty and the timer stays.
    if (!_playing && _loading.empty()) {
        if (Director* director = Director::peekInstance()) {
            director->getScheduler()->unschedule(kTickKey, this);
        }
    }
}

} // namespace engine::services
