#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Multiplies the target's scale by a factor over the duration. Relative: scale changes made meanwhile by others
// are kept, so two ScaleBy(2) running together end at four times the scale.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;
    // nullptr for a zero factor, which cannot be undone.
    ScaleBy* reverse() const override;

protected:
    ScaleBy(float duration, float factorX, float factorY)
        : ActionInterval(duration), _factorX(factorX), _factorY(factorY) {}

    float _factorX;
    float _factorY;
    float _startX = 1.0f;
    float _startY = 1.0f;
    float _previousX = 1.0f;
    float _previousY = 1.0f;
};

} // namespace engine
