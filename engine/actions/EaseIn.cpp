/*
 * Raises progress to the power of the rate before ActionEase::update gets it: with rate 2, 0.5
 * becomes 0.25.
 */
#include "engine/actions/EaseIn.h"

#include "engine/actions/Easing.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return action ? autoreleased(new EaseIn(action, rate)) : nullptr;
}

void EaseIn::update(float t) {
    ActionEase::update(easing::easeIn(t, _rate));
}

EaseIn* EaseIn::clone() const {
    return create(_inner->clone(), _rate);
}

EaseIn* EaseIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    // Null when the inner action has no reverse.
    return r ? create(r, 1.0f / _rate) : nullptr;
}

} // namespace engine
