#pragma once

#include "engine/actions/Action.h"

#include <algorithm>
#include <iterator>
#include <vector>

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

    // The list without its null entries, so create(a, b, nullptr) and holes in a vector are harmless.
    static std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
        std::vector<FiniteTimeAction*> kept;
        kept.reserve(actions.size());
        std::copy_if(actions.begin(), actions.end(), std::back_inserter(kept), [](auto* a) { return a != nullptr; });
        return kept;
    }

    // Negative or NaN durations read as zero.
    static float sanitizeDuration(float seconds) { return seconds > 0.0f ? seconds : 0.0f; }

    float _duration = 0.0f;
};

} // namespace engine
