#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/services/RewardedVideoView.h"

namespace engine {
class Label;
} // namespace engine

namespace engine::services {

// The simulated video drawn with scene nodes: a dark layer over the running scene that swallows every touch, the
// placement's name, a countdown, and a close control in the top-right corner.
class NodeRewardedVideoView : public RewardedVideoView {
public:
    // Above anything a screen adds.
    static constexpr int kZOrder = 1 << 20;

    ~NodeRewardedVideoView() override;

    void open(const std::string& placement, int secondsLeft, std::function<void()> close) override;
    void setSecondsLeft(int seconds) override;
    void dismiss() override;

    bool isOpen() const { return static_cast<bool>(_overlay); }
    LayerColor* getOverlay() const { return _overlay.get(); }

private:
    RefPtr<LayerColor> _overlay;
    Label* _countdown = nullptr; // child of the overlay
};

} // namespace engine::services
