#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionInterval.h"

#include <cmath>

namespace engine {

namespace {
// Runs completed in one step before the rest of a huge dt is dropped to its remainder.
constexpr int kMaxRunsPerStep = 100;
} // namespace

RepeatForever::RepeatForever(ActionInterval* action) : _inner(action) {
    _inner->retain();
}

RepeatForever::~RepeatForever() {
    _inner->release();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return action ? autoreleased(new RepeatForever(action)) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_target) {
        _inner->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    const float duration = _inner->getDuration();
    for (int runs = 0; _target && _inner->isDone(); ++runs) {
        float over = _inner->getElapsed() - duration;
        _inner->stop();
        _inner->startWithTarget(_target);
        if (duration <= 0.0f) {
            return;
        }
        if (runs >= kMaxRunsPerStep) {
            over = std::fmod(over, duration);
        }
        _inner->step(0.0f); // the next run starts where the last one ended
        if (_target && over > 0.0f) {
            _inner->step(over);
        }
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

} // namespace engine
