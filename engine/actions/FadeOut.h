#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn;

// Fades the target from its current opacity to fully transparent (0).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeIn* reverse() const override;

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

} // namespace engine
