#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target by an angle (degrees, clockwise) over the duration. Relative: turns made meanwhile by others
// are kept, so several RotateBy on one node add up.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy(float duration, float deltaDegrees) : ActionInterval(duration), _delta(deltaDegrees) {}

    float _delta;
    float _start = 0.0f;
    float _previous = 0.0f;
};

} // namespace engine
