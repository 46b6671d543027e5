#pragma once

namespace Koboru {

// The contact behaviours a map object can be given; the numbers are the types KBObjectContact is created with.
enum KBObjectContactType : int {
    // Event areas with BID 4: store the revive point.
    KBObjectContactCheckPoint = 0,
    // Category 0x0004: coins.
    KBObjectContactTreasure = 1,
    // Category 0x0008: hurt the cat.
    KBObjectContactTrap = 2,
    // Category 0x0010: bounce the cat up.
    KBObjectContactBounce = 3,
    // One-shot dialog triggers (category 0x0020) and every tap on a dialog object.
    KBObjectContactDialog = 4,
    // Category 0x8000.
    KBObjectContactFinish = 5,
};

} // namespace Koboru
