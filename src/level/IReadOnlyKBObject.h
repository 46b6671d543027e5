#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class b2Body;

namespace Koboru {

// What a movement behaviour may read of a map object: its body, its behaviour and dialog properties, where it
// is and which kind it is. Positions are pixels; the object's centre in the world node's space unless stated.
class IReadOnlyKBObject {
public:
    virtual ~IReadOnlyKBObject() = default;

    // The object's body, or none while it is not shown.
    virtual b2Body* getB2Body() const = 0;
    // Behaviour properties copied from the map's behaviour object ("V", "A", "Period", ...).
    virtual const engine::ValueMap& getActionMeta() const = 0;
    // Dialog properties ("TYPE", "NPCID", "DIALOG_ID", "KEY", ...).
    virtual const engine::ValueMap& getDialogMeta() const = 0;
    // Centre in the world node's space.
    virtual engine::Vec2 getPosition() const = 0;
    // Centre plus the parent node's position: screen pixels.
    virtual engine::Vec2 getWorldPosition() const = 0;
    // Centre given by the last SetXYSA.
    virtual engine::Vec2 getOriPosition() const = 0;
    // Kind id of the physical-object catalogue; 10000 for event areas.
    virtual int getKBID() const = 0;

protected:
    IReadOnlyKBObject() = default;
    IReadOnlyKBObject(const IReadOnlyKBObject&) = default;
    IReadOnlyKBObject& operator=(const IReadOnlyKBObject&) = default;
};

} // namespace Koboru
