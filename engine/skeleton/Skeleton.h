#pragma once

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class RegionAttachment;
class SkeletonData;

// A posed instance of skeleton data: bones with local values and world transforms, and slots in draw order.
// Attachments are looked up in the data's "default" skin.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& getData() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& getDataPointer() const { return _data; }

    std::vector<Bone>& getBones() { return _bones; }
    const std::vector<Bone>& getBones() const { return _bones; }
    std::vector<Slot>& getSlots() { return _slots; }
    const std::vector<Slot>& getSlots() const { return _slots; }

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    int findSlotIndex(std::string_view name) const;
    // From the "default" skin; null when the slot index or the name is unknown.
    std::shared_ptr<const RegionAttachment> getAttachment(int slotIndex, std::string_view name) const;
    // The named attachment of the default skin on the named slot; an empty name clears the slot. False (nothing
    // changed) when the slot is unknown, or the name is not empty and the skin has no such attachment.
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setSlotToSetupPose(Slot& slot);
    // Bone world transforms from local values, parents first.
    void updateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
};

} // namespace engine
