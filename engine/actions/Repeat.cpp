/*
 * Turns overall progress into a count of runs and drives one inner action through them.
 * startWithTarget has to come before update because it resets the run counter, and _innerStarted
 * records whether the inner action is still owed a stop.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

Repeat::Repeat(FiniteTimeAction* action, unsigned int times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)), _inner(action),
      _times(times) {
    _inner->retain();
}

Repeat::~Repeat() {
    _inner->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _runsDone = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    if (_innerStarted) {
        _innerStarted = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Progress in runs: 2.5 is half way through the third run.
    const double runs = t >= 1.0f ? static_cast<double>(_times) : static_cast<double>(t) * _times;
    // With 4 runs and a first update at t 0.625, runs is 2.5: this loop finishes two runs and
    // updates the third to 0.5.
    while (_target && _runsDone < _times) {
        if (!_innerStarted) {
            _innerStarted = true;
            _inner->startWithTarget(_target);
        }
        if (runs >= _runsDone + 1.0) {
            _inner->update(1.0f);
            if (!_target) {
                return;
            }
            // Cleared before the inner stop, so that a stop of this action made from inside it
            // does not stop the inner action twice.
            _innerStarted = false;
            ++_runsDone;
            _inner->stop();
            continue;
        }
        // An inner action of zero duration has no half-way state; it acts only through the update
        // to 1 above.
        if (_inner->getDuration() > 0.0f) {
            _inner->update(static_cast<float>(std::clamp(runs - _runsDone, 0.0, 1.0)));
        }
        return;
    }
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

} // namespace engine
