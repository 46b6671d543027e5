#pragma once

// A small stand-in for the cat's skeleton file: a body and the four clothing slots (in an order unlike the
// dressing table's, so slot indexes matter), a "default" skin with two of each kind of clothing and the
// animations the level cat plays. The atlas has a region for every attachment; the page texture is never
// loaded in the tests.

#include "../data/DataTestSupport.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/Slot.h"
#include "level/SkeletonOperation.h"

#include <string>
#include <string_view>

namespace cat_skeleton_test {

constexpr std::string_view kAtlas = R"(
main2.png
size: 128,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 20, 30
  orig: 20, 30
  offset: 0, 0
  index: -1
hat-cap
  rotate: false
  xy: 20, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
hat-crown
  rotate: false
  xy: 30, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
scarf
  rotate: false
  xy: 40, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
bow
  rotate: false
  xy: 50, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
boot-left
  rotate: false
  xy: 60, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
boot-right
  rotate: false
  xy: 70, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
sandal-left
  rotate: false
  xy: 80, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
sandal-right
  rotate: false
  xy: 90, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
)";

// Clothing slot indexes: other-left 1, other-right 2, other-neck 3, other-hat 4.
constexpr std::string_view kSkeleton = R"({
 "skeleton": { "spine": "3.8.99" },
 "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "y": 30 } ],
 "slots": [ { "name": "body", "bone": "body", "attachment": "body" },
            { "name": "other-left", "bone": "root" },
            { "name": "other-right", "bone": "root" },
            { "name": "other-neck", "bone": "body" },
            { "name": "other-hat", "bone": "body", "attachment": "hat-crown" } ],
 "skins": [ { "name": "default", "attachments": {
     "body": { "body": { "width": 20, "height": 30 } },
     "other-left": { "boot-left": { "width": 10, "height": 10 }, "sandal-left": { "width": 10, "height": 10 } },
     "other-right": { "boot-right": { "width": 10, "height": 10 }, "sandal-right": { "width": 10, "height": 10 } },
     "other-neck": { "scarf": { "width": 10, "height": 10 }, "bow": { "width": 10, "height": 10 } },
     "other-hat": { "hat-cap": { "width": 10, "height": 10 }, "hat-crown": { "width": 10, "height": 10 } } } } ],
 "animations": {
   "walk": { "bones": { "body": { "translate": [ { "time": 0 }, { "time": 1, "x": 4 } ] } } },
   "idel": { "bones": { "body": { "scale": [ { "time": 0 }, { "time": 1, "x": 1.1 } ] } } },
   "jump/jump": { "bones": { "body": { "translate": [ { "time": 0 }, { "time": 0.5, "y": 10 } ] } } },
   "jump/w-jump": { "bones": { "body": { "rotate": [ { "time": 0 }, { "time": 0.5, "angle": 360 } ] } } },
   "fail": { "bones": { "body": { "rotate": [ { "time": 0 }, { "time": 0.5, "angle": 90 } ] } } },
   "sit": { "bones": { "body": { "translate": [ { "time": 0 }, { "time": 0.5, "y": -10 } ] } } },
   "ride": { "bones": { "body": { "translate": [ { "time": 0 }, { "time": 1, "y": 2 } ] } } }
 }
})";

// The same clothes on a skeleton without a hat slot, its slots in yet another order.
constexpr std::string_view kHatlessSkeleton = R"({
 "skeleton": { "spine": "3.8.99" },
 "bones": [ { "name": "root" } ],
 "slots": [ { "name": "other-neck", "bone": "root" },
            { "name": "other-right", "bone": "root" },
            { "name": "other-left", "bone": "root" } ],
 "skins": [ { "name": "default", "attachments": {
     "other-left": { "boot-left": { "width": 10, "height": 10 }, "sandal-left": { "width": 10, "height": 10 } },
     "other-right": { "boot-right": { "width": 10, "height": 10 }, "sandal-right": { "width": 10, "height": 10 } },
     "other-neck": { "scarf": { "width": 10, "height": 10 }, "bow": { "width": 10, "height": 10 } } } } ]
})";

// Clothes of the catalogue: the three defaults, one more of each kind, a hat the skin has no picture for and a
// plain item named like a hat.
constexpr std::string_view kItems = R"({
 "30000": { "type": "clothes-hat", "picture": "hat-cap.png" },
 "30001": { "type": "clothes-foot", "picture": "boot.png" },
 "30002": { "type": "clothes-neck", "picture": "scarf.png" },
 "30100": { "type": "clothes-hat", "picture": "hat-crown.png" },
 "30101": { "type": "clothes-foot", "picture": "sandal.png" },
 "30102": { "type": "clothes-neck", "picture": "bow.png" },
 "30200": { "type": "clothes-hat", "picture": "hat-missing.png" },
 "30300": { "type": "item", "picture": "hat-cap.png" }
})";

constexpr int kCapHat = 30000;
constexpr int kBootFoot = 30001;
constexpr int kScarfNeck = 30002;
constexpr int kCrownHat = 30100;
constexpr int kSandalFoot = 30101;
constexpr int kBowNeck = 30102;
constexpr int kMissingHat = 30200;
constexpr int kPlainItem = 30300;

// Writes the cat's skeleton where the game looks for it and loads the clothes into the catalogue. Page
// textures are not loaded (the quads draw in their colour).
inline void installCatSkeleton(const data_test::ContentDirectory& content, std::string_view json = kSkeleton) {
    content.write(Koboru::CatSkeleton::kJsonFile, std::string(json));
    content.write(Koboru::CatSkeleton::kAtlasFile, std::string(kAtlas));
    engine::SkeletonNode::setTextureLoader([](const std::string&) { return nullptr; });
}

inline void loadClothes() {
    ASSERT_TRUE(ItemHelper::LoadFromString(kItems));
}

// Name of the attachment a slot shows; empty for none, "no slot" when the skeleton lacks it.
inline std::string shownOn(engine::SkeletonNode* skeleton, const std::string& slotName) {
    engine::Slot* slot = skeleton->findSlot(slotName);
    if (!slot) {
        return "no slot";
    }
    return slot->getAttachment() ? slot->getAttachment()->getName() : std::string();
}

} // namespace cat_skeleton_test
