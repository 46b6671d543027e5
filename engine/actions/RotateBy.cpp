/*
 * Turns a node by an offset, reading its rotation back before each write so that turns made by
 * others shift the start angle instead of being overwritten.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return autoreleased(new RotateBy(duration, deltaDegrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getRotation();
}

void RotateBy::update(float t) {
    if (!_target) {
        return;
    }
    _start += _target->getRotation() - _previous;
    // Has to be the very angle written below, since the next update measures outside turns against
    // it.
    _previous = _start + _delta * t;
    _target->setRotation(_previous);
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _delta);
}

RotateBy* RotateBy::reverse() const {
    return create(_duration, -_delta);
}

} // namespace engine
