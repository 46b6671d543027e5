#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut;

// Fades the target from its current opacity to fully opaque (255).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeOut* reverse() const override;

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

} // namespace engine
