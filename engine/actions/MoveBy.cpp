/*
 * Moves a node by an offset: each update first adds to the start point whatever displacement
 * others caused since the last one, then writes start plus offset times progress.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) {
        return;
    }
    // With start 0, delta 10 and t 0.5, a node dragged from 5 to 8 gets start 3 and so stays at 8.
    _start += _target->getPosition() - _previous;
    const Vec2 position = _start + _delta * t;
    _target->setPosition(position);
    _previous = position;
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

} // namespace engine
