#pragma once

#include <cstdint>

namespace Koboru {

// Units and identities shared by the level's physics world, its map objects and the cat.
namespace KBPhysics {
// Pixels per Box2D metre; every node-to-body conversion divides or multiplies by it.
constexpr float kPtmRatio = 32.0f;
// Node tag of the cat; the world hands contacts only to a dynamic body whose object carries it.
constexpr int kPlayerTag = 2;
} // namespace KBPhysics

// Box2D collision category bits of the level's fixtures. Map objects take theirs from the physical-object
// catalogue or from the event-area table; the world decides by them how a contact is treated.
namespace KBCategory {
// Walls and ground, invisible wall points, the cat's side and head edges: normal collision.
constexpr uint16_t kWall = 0x0001;
// The cat's foot edge and foot circle: normal collision; a foot contact may count as landing.
constexpr uint16_t kFoot = 0x0002;
// Coins and check-point areas: the cat passes through.
constexpr uint16_t kTreasure = 0x0004;
// Traps: the cat passes through and the screen shakes.
constexpr uint16_t kTrap = 0x0008;
// Bounce pads: normal collision.
constexpr uint16_t kBounce = 0x0010;
// One-shot dialog triggers: normal collision until used, then category 0 (collides with nothing).
constexpr uint16_t kDialog = 0x0020;
// One-way platforms: solid only for a foot coming down onto them.
constexpr uint16_t kOneWay = 0x0040;
// Finish areas: the cat passes through and the level counts as cleared.
constexpr uint16_t kFinish = 0x8000;
// Mask that collides with every category (the object default).
constexpr uint16_t kAll = 0xFFFF;
} // namespace KBCategory

} // namespace Koboru
