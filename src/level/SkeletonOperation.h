#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <map>
#include <string>

namespace engine {
class SkeletonNode;
}

namespace Koboru {

// The cat's skeleton files, shared by every screen that shows the cat.
namespace CatSkeleton {
constexpr const char* kJsonFile = "images/main/main2.json";
constexpr const char* kAtlasFile = "images/main/main2.atlas";
// Load scale of the skeleton's coordinates.
constexpr float kLoadScale = 0.5f;
} // namespace CatSkeleton

// How worn clothes map onto the cat's skeleton.
namespace SkeletonDressing {
// Skin the clothing attachments are looked up in.
constexpr const char* kSkinName = "default";
constexpr const char* kHatSlot = "other-hat";
constexpr const char* kNeckSlot = "other-neck";
constexpr const char* kLeftFootSlot = "other-left";
constexpr const char* kRightFootSlot = "other-right";
// A shoe is two attachments: its name followed by these.
constexpr const char* kLeftFootSuffix = "-left";
constexpr const char* kRightFootSuffix = "-right";
// An attachment is named after the item's picture without its extension (".png").
constexpr std::size_t kPictureExtensionLength = 4;
// Worn when the record names nothing for a place.
constexpr int kDefaultHat = 30000;
constexpr int kDefaultFoot = 30001;
constexpr int kDefaultNeck = 30002;
} // namespace SkeletonDressing

// Puts the player's clothes on a cat skeleton: each worn hat, neck piece or pair of shoes replaces the picture of
// a fixed slot by the attachment of the "default" skin named after the item's picture. The level cat, the home
// room and the dressing rooms all dress their skeletons through this one process-wide object. A skeleton that
// lacks a clothing slot is left as it is there.
class SkeletonOperation : public engine::Ref {
public:
    // Created and initialised on first use, kept for the process.
    static SkeletonOperation& getInstance();
    // Drops the singleton (tests only).
    static void destroyInstance();

    // Reads the cat's skeleton file for the indexes of the clothing slots; a file that cannot be read leaves the
    // map empty. Dressing looks attachments up by the dressed skeleton's own slot index, which is the same for
    // every skeleton made from the cat's file and still right for one that is not.
    bool init();

    // Shows the named attachment of the "default" skin on the named slot of skeleton; an attachment the skin
    // lacks clears the slot's picture. Nothing changes when the skeleton has no such slot or no "default" skin.
    void SetSlotAttement(engine::SkeletonNode* skeleton, const std::string& slotName,
                         const std::string& attachmentName);
    // Puts one item on: hats, neck pieces and shoes go to their slots; id 0 and other kinds change nothing.
    void SetItemID(engine::SkeletonNode* skeleton, int itemId);
    // Puts on the worn hat, shoes and neck piece from the game record (the default item where none is worn).
    void SetCurrentSkin(engine::SkeletonNode* skeleton);

    // Slot name to slot index in the cat's skeleton file, for the clothing slots it has.
    const std::map<std::string, int>& getSlotIndexes() const { return _slotIndexes; }

    SkeletonOperation(const SkeletonOperation&) = delete;
    SkeletonOperation& operator=(const SkeletonOperation&) = delete;

private:
    SkeletonOperation() = default;
    ~SkeletonOperation() override = default;

    std::map<std::string, int> _slotIndexes;
};

} // namespace Koboru
