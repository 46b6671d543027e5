#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/BezierConfig.h"

namespace engine {

// Moves the target along a cubic Bézier path from where it is at the start through two control points to an end
// position, all in the parent's space; it ends exactly at the end position.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;

protected:
    BezierTo(float duration, const BezierConfig& config) : ActionInterval(duration), _config(config) {}

    BezierConfig _config;
    Vec2 _start;
};

} // namespace engine
