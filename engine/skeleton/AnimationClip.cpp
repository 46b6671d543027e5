/*
 * Poses a skeleton from keyed timelines at a given time, and can undo that pose. Both operations
 * walk the same bone and attachment timelines, so restoreSetup resets just what apply may have
 * changed and leaves other bones, slots and properties alone. Values are worked out from the setup
 * pose rather than the current one, so applying a clip repeatedly does not accumulate.
 */
#include "engine/skeleton/AnimationClip.h"

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {

// An index outside the skeleton gives null, which the callers skip, so a clip may name bones this
// skeleton lacks.
Bone* boneAt(Skeleton& skeleton, int index) {
    auto& bones = skeleton.getBones();
    return index >= 0 && static_cast<size_t>(index) < bones.size() ? &bones[static_cast<size_t>(index)] : nullptr;
}

Slot* slotAt(Skeleton& skeleton, int index) {
    auto& slots = skeleton.getSlots();
    return index >= 0 && static_cast<size_t>(index) < slots.size() ? &slots[static_cast<size_t>(index)] : nullptr;
}

// Without a keyed value the property returns to its setup value. Otherwise rotation, translation
// and shear are offsets: a setup rotation of 30 with a value of 15 gives 45.
void setBoneValue(Bone& bone, BoneProperty property, bool keyed, float value) {
    const BoneData& setup = *bone.data;
    switch (property) {
    case BoneProperty::Rotate:
        bone.rotation = keyed ? setup.rotation + value : setup.rotation;
        break;
    case BoneProperty::TranslateX:
        bone.x = keyed ? setup.x + value : setup.x;
        break;
    case BoneProperty::TranslateY:
        bone.y = keyed ? setup.y + value : setup.y;
        break;
    case BoneProperty::ScaleX:
        // Scale is a factor, not an offset: a setup scale of 2 with a value of 0.5 gives 1.
        bone.scaleX = keyed ? setup.scaleX * value : setup.scaleX;
        break;
    case BoneProperty::ScaleY:
        bone.scaleY = keyed ? setup.scaleY * value : setup.scaleY;
        break;
    case BoneProperty::ShearX:
        bone.shearX = keyed ? setup.shearX + value : setup.shearX;
        break;
    case BoneProperty::ShearY:
        bone.shearY = keyed ? setup.shearY + value : setup.shearY;
        break;
    }
}

} // namespace

// Timelines run in stored order and each overwrites its target, so if two drive the same property,
// the later one wins.
void AnimationClip::apply(Skeleton& skeleton, float time) const {
    for (const BoneTimeline& timeline : _boneTimelines) {
        if (Bone* bone = boneAt(skeleton, timeline.getBone())) {
            float value = 0.0f;
            const bool keyed = timeline.valueAt(time, value);
            setBoneValue(*bone, timeline.getProperty(), keyed, value);
        }
    }
    for (const AttachmentTimeline& timeline : _attachmentTimelines) {
        Slot* slot = slotAt(skeleton, timeline.getSlot());
        if (!slot) {
            continue;
        }
        const AttachmentTimeline::Key* key = timeline.keyAt(time);
        // No key for this time means the setup pose, unlike a hidden key, which empties the slot.
        if (!key) {
            skeleton.setSlotToSetupPose(*slot);
        } else {
            slot->setAttachment(key->hidden ? nullptr : skeleton.getAttachment(slot->getIndex(), key->name));
        }
    }
}

void AnimationClip::restoreSetup(Skeleton& skeleton) const {
    for (const BoneTimeline& timeline : _boneTimelines) {
        if (Bone* bone = boneAt(skeleton, timeline.getBone())) {
            // With keyed false the value is ignored, so the 0 cannot flatten a scale.
            setBoneValue(*bone, timeline.getProperty(), false, 0.0f);
        }
    }
    for (const AttachmentTimeline& timeline : _attachmentTimelines) {
        if (Slot* slot = slotAt(skeleton, timeline.getSlot())) {
            skeleton.setSlotToSetupPose(*slot);
        }
    }
}

} // namespace engine
