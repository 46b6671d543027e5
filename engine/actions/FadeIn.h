#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target from its current opacity to fully opaque (255).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override; // a FadeOut

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

} // namespace engine
