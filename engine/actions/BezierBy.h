#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/BezierConfig.h"

namespace engine {

// Moves the target along a cubic Bézier path whose points are relative to its start position. Relative like
// MoveBy: moves made meanwhile by others are kept.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), _config(config) {}

    BezierConfig _config;
    Vec2 _start;
    Vec2 _previous;
};

} // namespace engine
