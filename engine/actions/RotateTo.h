#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an angle (degrees, clockwise) the shortest way round from its angle at the start. The
// start angle is first brought into (-360, 360) and the turn into [-180, 180], so the node may end at an angle
// 360 degrees away from the one asked for (0 to 190 turns by -170 and ends at -170), which looks the same.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), _destination(degrees) {}

    float _destination;
    float _start = 0.0f;
    float _end = 0.0f;
};

} // namespace engine
