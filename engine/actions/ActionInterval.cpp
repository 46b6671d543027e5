/*
 * Turns frame times into progress from 0 to 1 and hands it to update, with negative frame times
 * ignored.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::isDone() const {
    return !_firstTick && _elapsed >= _duration;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0;
    } else if (dt > 0.0f) {
        _elapsed += dt;
    }
    // Progress is capped, so 1.1 s into a 1 s action gives 1; a zero duration skips the division.
    const double t = _duration > 0.0f ? std::min(1.0, _elapsed / _duration) : 1.0;
    update(static_cast<float>(t));
}

} // namespace engine
