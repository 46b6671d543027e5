#pragma once

#include "level/IReadOnlyKBObject.h"

namespace Koboru {

class IPlayer;

// A map object as the physics world, the level map and the contact behaviours drive it: placing, showing and
// removing it, giving it a kind, updating it from its body each frame, and the contact with the cat. Every Box2D
// body of a level carries its owning IKBObject as user data (see KBBodyUserData.h).
class IKBObject : public IReadOnlyKBObject {
public:
    ~IKBObject() override = default;

    // (x, y) is the bottom-left corner in pixels; the centre becomes x + width/2, y + height/2 and is kept as the
    // ori position. speed is pixels per second, angle turns (1.0 = 360 degrees): the body's initial velocity.
    virtual void SetXYSA(float x, float y, float speed, float angle) = 0;
    // The node follows the body.
    virtual void updateObject() = 0;
    // Called by the world once per frame after its last sub-step: the movement behaviour sets the body's velocity
    // for the next frame, then the node follows the body. playerPosition is the cat's centre in pixels, time the
    // world's frame counter.
    virtual void updateObject(const engine::Vec2& playerPosition, float time) = 0;
    // Whether the object is still inside the playing area; false when dead.
    virtual bool CheckInMap() const = 0;
    // Visible, and the body is created.
    virtual void ShowOnMap() = 0;
    // Invisible, the body is destroyed, the touch listener dropped and the node leaves its parent; harmless twice.
    virtual void RemoveFromMap() = 0;
    // Gives a tile object its kind from the physical-object catalogue.
    virtual void SetID(int kbid) = 0;
    // Makes the object open its dialog on a tap (and once on contact with "FORCE_ONCE").
    virtual void SetDialogEvent() = 0;
    // Gives an invisible event area its kind, size (pixels) and filter bits.
    virtual void SetID(int kbid, float width, float height, int categoryBits, int maskBits) = 0;
    // The squash-and-stretch of a bounce pad.
    virtual void RunBounceAction() = 0;
    // Refreshes an NPC speech bubble's picture.
    virtual void UpdateDialogPicture() = 0;
    virtual bool getIsDead() const = 0;
    virtual void setIsDead(bool dead) = 0;
    // Called by the world (inside the physics step) when the cat begins touching the object: runs the contact
    // behaviour. It must not create or destroy bodies; marking objects dead is how it removes them.
    virtual void doContact(IPlayer* player) = 0;

protected:
    IKBObject() = default;
    IKBObject(const IKBObject&) = default;
    IKBObject& operator=(const IKBObject&) = default;
};

} // namespace Koboru
