/*
 * Picks the shorter turn when the action starts, then blends between the two angles; a restart
 * picks again from the node's angle at that time.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which becomes +20, so the node ends at 370.
    float turn = std::fmod(_destination - _start, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    _end = _start + turn;
}

void RotateTo::update(float t) {
    if (_target) {
        _target->setRotation(_start * (1.0f - t) + _end * t);
    }
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _destination);
}

} // namespace engine
