#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target from its scale when the action starts to the given x and y scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), _endX(scaleX), _endY(scaleY) {}

    float _startX = 1.0f;
    float _startY = 1.0f;
    float _endX;
    float _endY;
};

} // namespace engine
