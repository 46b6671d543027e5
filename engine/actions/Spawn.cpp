/*
 * Runs children side by side from one progress value. startWithTarget starts them all, update
 * converts progress to seconds and gives each child its own fraction, and _finished marks those
 * already stopped so that neither update nor stop touches them again. _target is checked again
 * after a child's update, because the child may have stopped the whole group.
 */
#include "engine/actions/Spawn.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (auto* a : actions) {
        longest = std::max(longest, a->getDuration());
    }
    return longest;
}

} // namespace

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(longestDuration(actions)), _actions(actions), _finished(actions.size(), false) {
    for (auto* a : _actions) {
        a->retain();
    }
}

Spawn::~Spawn() {
    for (auto* a : _actions) {
        a->release();
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(withoutNulls(actions)));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (auto* a : _actions) {
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            // Marked before the call, so that a nested stop skips this child.
            _finished[i] = true;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t >= 1.0f ? std::numeric_limits<double>::infinity() : static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions[i];
        const double duration = action->getDuration();
        // Children of 1 and 4 seconds at t 0.5: now is 2, so the first is updated to 1 and stopped
        // while the second gets 0.5. At t 1 now is infinite and every child still running
        // finishes.
        if (now >= duration) {
            action->update(1.0f);
            if (!_target) {
                return;
            }
            _finished[i] = true;
            action->stop();
        } else if (duration > 0.0) {
            // An easing may make now negative, which holds the child at its start; no upper bound
            // is needed, as now is below duration here.
            action->update(static_cast<float>(std::max(0.0, now / duration)));
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (auto* a : _actions) {
        copies.push_back(a->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (auto* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) {
            return nullptr;
        }
        // For children of 1 and 4 seconds the reversed short one waits 3 seconds: it ran first, so
        // it is undone last.
        const float lead = _duration - a->getDuration();
        reversed.push_back(lead > 0.0f ? Sequence::create(DelayTime::create(lead), r) : r);
    }
    return create(reversed);
}

} // namespace engine
