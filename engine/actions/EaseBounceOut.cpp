/*
 * Bends progress with easing::bounceOut before ActionEase::update gets it; clone copies the inner
 * action too, so the two don't share it.
 */
#include "engine/actions/EaseBounceOut.h"

#include "engine/actions/Easing.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return action ? autoreleased(new EaseBounceOut(action)) : nullptr;
}

void EaseBounceOut::update(float t) {
    ActionEase::update(easing::bounceOut(t));
}

EaseBounceOut* EaseBounceOut::clone() const {
    return create(_inner->clone());
}

} // namespace engine
