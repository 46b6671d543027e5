#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that spreads its effect over its duration. Its first step only starts it (progress 0, whatever the
// frame's dt): an action added during a frame begins at that frame, and the time of that frame went by before
// it existed. A zero duration finishes on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    // Seconds since the first step.
    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    explicit ActionInterval(float seconds) : FiniteTimeAction(seconds) {}

    // Double so that a frame-by-frame sum of 1/60 s steps reaches whole seconds on the expected frame.
    double _elapsed = 0.0;
    bool _firstTick = true;
};

} // namespace engine
