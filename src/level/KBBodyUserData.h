#pragma once

#include "level/IKBObject.h"

#include <box2d/b2_body.h>

#include <cstdint>

namespace Koboru {

// A level body's user data is its owning object, stored as an IKBObject pointer. Always convert through these
// two so the pointer written and the pointer read are the same base (a KBObject's IKBObject part does not sit
// at the object's own address).
inline b2BodyUserData toBodyUserData(IKBObject* object) {
    b2BodyUserData data;
    data.pointer = reinterpret_cast<uintptr_t>(object);
    return data;
}

inline IKBObject* objectOfBody(b2Body* body) {
    return body ? reinterpret_cast<IKBObject*>(body->GetUserData().pointer) : nullptr;
}

} // namespace Koboru
