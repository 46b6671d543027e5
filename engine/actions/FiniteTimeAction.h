#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known duration in seconds (zero for instant actions); only these can be put into sequences,
// spawns and repeats.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = sanitizeDuration(seconds); }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    FiniteTimeAction() = default;
    explicit FiniteTimeAction(float seconds) : _duration(sanitizeDuration(seconds)) {}

    // Negative or NaN durations read as zero.
    static float sanitizeDuration(float seconds) { return seconds > 0.0f ? seconds : 0.0f; }

    float _duration = 0.0f;
};

} // namespace engine
