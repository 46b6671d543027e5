/*
 * Runs the wrapped action on progress alone: the easing keeps the time and passes on start, update
 * and stop, but does not step the inner action.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

ActionEase::ActionEase(ActionInterval* action) : ActionInterval(action->getDuration()), _inner(action) {
    _inner->retain();
}

ActionEase::~ActionEase() {
    _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Keeps a stop without a running target from reaching the inner action.
    if (_target) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (_target) {
        _inner->update(t);
    }
}

} // namespace engine
