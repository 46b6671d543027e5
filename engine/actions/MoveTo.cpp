#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target) {
        // Weighted form: exactly the start at 0 and exactly the end at 1.
        _target->setPosition(_start * (1.0f - t) + _end * t);
    }
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

} // namespace engine
