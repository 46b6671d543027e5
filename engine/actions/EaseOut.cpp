/*
 * Raises progress to the power of 1 / rate before ActionEase::update gets it: with rate 2, 0.25
 * becomes 0.5.
 */
#include "engine/actions/EaseOut.h"

#include "engine/actions/Easing.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return action ? autoreleased(new EaseOut(action, rate)) : nullptr;
}

void EaseOut::update(float t) {
    ActionEase::update(easing::easeOut(t, _rate));
}

EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}

EaseOut* EaseOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    // Null when the inner action has no reverse.
    return r ? create(r, 1.0f / _rate) : nullptr;
}

} // namespace engine
