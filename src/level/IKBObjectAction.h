#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

#include <box2d/b2_math.h>

namespace Koboru {

class IReadOnlyKBObject;

// A movement behaviour: asked by its object once per frame for the body's velocity. Reference-counted; the
// object holds it retained.
class IKBObjectAction : public engine::Ref {
public:
    ~IKBObjectAction() override = default;

    // The velocity in metres per second. playerPosition is the cat's centre in pixels, time the world's frame
    // counter as a whole number.
    virtual b2Vec2 doAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int time) = 0;

protected:
    IKBObjectAction() = default;
};

} // namespace Koboru
