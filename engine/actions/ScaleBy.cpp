/*
 * Multiplies a node's scale gradually, each axis on its own. Every update first folds outside
 * scale changes into the start values, then writes the new scale and remembers it for the next
 * comparison.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Carries a change made by someone else since our last update into our start value, as a ratio.
float carry(float start, float current, float previous) {
    // A previous scale of zero gives no ratio, so the start is kept and the outside change is
    // overwritten.
    if (current == previous || previous == 0.0f) {
        return start;
    }
    // Start 1, last written 1.5, now found at 3: the start becomes 2.
    return start * (current / previous);
}

} // namespace

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = _previousX = target->getScaleX();
    _startY = _previousY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!_target) {
        return;
    }
    _startX = carry(_startX, _target->getScaleX(), _previousX);
    _startY = carry(_startY, _target->getScaleY(), _previousY);
    // With factor 3 the multiplier is 2 at t 0.5 and exactly 3 at t 1.
    _previousX = _startX * ((1.0f - t) + _factorX * t);
    _previousY = _startY * ((1.0f - t) + _factorY * t);
    _target->setScale(_previousX, _previousY);
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _factorX, _factorY);
}

ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0.0f || _factorY == 0.0f) {
        return nullptr;
    }
    return create(_duration, 1.0f / _factorX, 1.0f / _factorY);
}

} // namespace engine
