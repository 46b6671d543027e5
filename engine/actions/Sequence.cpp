/*
 * Turns one progress value into calls on a list of children. startWithTarget records when each
 * child begins, update walks forward from _current and starts, finishes and stops children as time
 * passes them, and stop ends the one still open. _current and _currentStarted tell which child is
 * owed a stop, so they are changed before a child is started or stopped.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (auto* a : actions) {
        total += a->getDuration();
    }
    return static_cast<float>(total);
}

} // namespace

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(totalDuration(actions)), _actions(actions) {
    for (auto* a : _actions) {
        a->retain();
    }
}

Sequence::~Sequence() {
    for (auto* a : _actions) {
        a->release();
    }
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    // Nulls have to go before construction, because the constructor reads and retains every entry.
    return autoreleased(new Sequence(withoutNulls(actions)));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _starts.clear();
    double start = 0.0;
    for (auto* a : _actions) {
        _starts.push_back(start);
        start += a->getDuration();
    }
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_currentStarted && _current < _actions.size()) {
        _currentStarted = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Anything a child calls may stop this sequence (stop all actions, remove the target): check after each call.
    const double now = t >= 1.0f ? std::numeric_limits<double>::infinity() : static_cast<double>(t) * _duration;
    // Durations 1, 0 and 2 with a first update at t 0.5: now is 1.5, so the first child and the
    // instant finish and the third gets 0.25.
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current];
        if (!_currentStarted) {
            _currentStarted = true;
            action->startWithTarget(_target);
        }
        const double duration = action->getDuration();
        const double start = _starts[_current];
        // At t 1 now is infinite, so the remaining children finish even if rounding makes the
        // recorded starts and the float total disagree.
        if (now >= start + duration) {
            action->update(1.0f);
            if (!_target) {
                return;
            }
            // Updated before the child's stop, so that a stop of the sequence made from inside it
            // does not stop the child a second time.
            _currentStarted = false;
            ++_current;
            action->stop();
            continue;
        }
        if (duration <= 0.0) {
            return; // an instant acts only when its time is reached
        }
        // The lower bound matters when an easing swings back to before this child's start.
        const double local = std::clamp((now - start) / duration, 0.0, 1.0);
        action->update(static_cast<float>(local));
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (auto* a : _actions) {
        copies.push_back(a->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    // Walks back to front: A then B becomes B reversed, then A reversed.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

} // namespace engine
