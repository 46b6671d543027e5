#pragma once

#include "engine/base/Ref.h"

namespace Koboru {

class IKBObject;
class IPlayer;

// A contact behaviour: runs when the cat touches its object (inside the physics step) or when the player taps a
// dialog object. Reference-counted; the object holds it retained.
class IKBObjectContact : public engine::Ref {
public:
    ~IKBObjectContact() override = default;

    // player is the cat, or none for a tap; object the touched object. Inside the step it may mark objects dead
    // but must not create or destroy bodies.
    virtual void doContact(IPlayer* player, IKBObject* object) = 0;

protected:
    IKBObjectContact() = default;
};

} // namespace Koboru
