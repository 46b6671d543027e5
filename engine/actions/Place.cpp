/*
 * Sets the target's position in one update, whatever progress value it is given; without a target
 * nothing happens.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}

void Place::update(float) {
    if (_target) {
        _target->setPosition(_position);
    }
}

Place* Place::clone() const {
    return create(_position);
}

} // namespace engine
