/*
 * Turns shared set-up data into a posable set of bones and slots, and works out where each bone
 * ends up. The constructor makes one bone and one slot per data entry in the data's order, so an
 * index found in the data also fits the lists here. Posing changes local values and slot contents
 * only; updateWorldTransform() must run afterwards before a(), b() or other world values can be
 * relied on. Attachments go from slot name to slot index to the default skin.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonData.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

// A 2 × 2 linear part, columns (a, c) and (b, d) as in Bone.
struct Linear {
    float a, b, c, d;
    // The right-hand side acts first: parent * local takes a vector through the bone's own
    // transform, then the parent's.
    Linear operator*(const Linear& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
    float determinant() const { return a * d - b * c; }
};

Linear rotationOf(float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, -sn, sn, cs};
}

// The part of the parent's linear transform that a bone takes on, by its inherit mode.
Linear inherited(const Linear& parent, BoneInherit inherit) {
    // Column (a, c) is where the parent's x axis points, so its direction gives the rotation
    // whatever the scale.
    const float angle = std::atan2(parent.c, parent.a);
    const bool reflected = parent.determinant() < 0.0f;
    switch (inherit) {
    case BoneInherit::Normal:
        return parent;
    case BoneInherit::OnlyTranslation:
        return {1.0f, 0.0f, 0.0f, 1.0f};
    case BoneInherit::NoRotationOrReflection: {
        // The parent's scale and shear, turned back to the parent's x axis lying along x.
        Linear m = rotationOf(-angle) * parent;
        // After the turn the x column is (length, 0), so a negative determinant can only come from
        // d. Flipping the second column undoes the mirroring: a parent of a = 2, d = -3 yields 2
        // and 3.
        if (m.determinant() < 0.0f) {
            m.b = -m.b;
            m.d = -m.d;
        }
        return m;
    }
    case BoneInherit::NoScale:
    case BoneInherit::NoScaleOrReflection: {
        Linear m = rotationOf(angle);
        // Starting from a pure rotation drops scale and shear. With a = 2, d = -3, NoScale gives a
        // = 1, d = -1, while NoScaleOrReflection gives the identity.
        if (reflected && inherit == BoneInherit::NoScale) {
            m.b = -m.b;
            m.d = -m.d;
        }
        return m;
    }
    }
    return parent;
}

} // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _bones.reserve(_data->bones.size());
    for (const BoneData& boneData : _data->bones) {
        Bone bone;
        // Points into the shared data, which _data keeps alive; the data's bone list must not be
        // resized while skeletons use it.
        bone.data = &boneData;
        bone.parent = boneData.parent;
        _bones.push_back(bone);
    }
    _slots.reserve(_data->slots.size());
    for (size_t i = 0; i < _data->slots.size(); ++i) {
        _slots.emplace_back(_data->slots[i], static_cast<int>(i));
    }
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    const int index = _data->findBoneIndex(name);
    return index < 0 ? nullptr : &_bones[static_cast<size_t>(index)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    const int index = _data->findSlotIndex(name);
    return index < 0 ? nullptr : &_slots[static_cast<size_t>(index)];
}

int Skeleton::findSlotIndex(std::string_view name) const {
    return _data->findSlotIndex(name);
}

std::shared_ptr<const RegionAttachment> Skeleton::getAttachment(int slotIndex, std::string_view name) const {
    const Skin* skin = _data->getDefaultSkin();
    return skin ? skin->getAttachment(slotIndex, name) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) {
        logAt(LogLevel::Warning, "skeleton: no slot \"%.*s\"", static_cast<int>(slotName.size()), slotName.data());
        return false;
    }
    // Tested before the lookup, so clearing a slot is not logged as a missing attachment.
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    auto attachment = getAttachment(slot->getIndex(), attachmentName);
    if (!attachment) {
        logAt(LogLevel::Warning, "skeleton: no attachment \"%.*s\" for slot \"%.*s\"",
              static_cast<int>(attachmentName.size()), attachmentName.data(), static_cast<int>(slotName.size()),
              slotName.data());
        return false;
    }
    slot->setAttachment(std::move(attachment));
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// World transforms are not recomputed here, so callers follow this with updateWorldTransform().
void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : _bones) {
        bone.setToSetupPose();
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& slot : _slots) {
        setSlotToSetupPose(slot);
    }
}

void Skeleton::setSlotToSetupPose(Slot& slot) {
    const SlotData& data = slot.getData();
    slot.color = data.color;
    // A set-up name that the default skin lacks leaves the slot empty without a log line, unlike
    // setAttachment().
    slot.setAttachment(data.attachment.empty() ? nullptr : getAttachment(slot.getIndex(), data.attachment));
}

void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& bone = _bones[i];
        // The axes are turned separately, so unequal shears skew the bone. Rotation 90 with scaleX
        // 2 and scaleY 1 puts x at 90 and y at 180 degrees: a = 0, c = 2, b = -1, d = 0.
        const float rx = (bone.rotation + bone.shearX) * kRadians;
        const float ry = (bone.rotation + 90.0f + bone.shearY) * kRadians;
        const Linear local{std::cos(rx) * bone.scaleX, std::cos(ry) * bone.scaleY, std::sin(rx) * bone.scaleX,
                           std::sin(ry) * bone.scaleY};
        // Parents come first, so a parent's world transform is already done; a later "parent" counts as none.
        if (bone.parent < 0 || static_cast<size_t>(bone.parent) >= i) {
            bone.a = local.a;
            bone.b = local.b;
            bone.c = local.c;
            bone.d = local.d;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& parent = _bones[static_cast<size_t>(bone.parent)];
        const Linear world = inherited(Linear{parent.a, parent.b, parent.c, parent.d}, bone.data->inherit) * local;
        bone.a = world.a;
        bone.b = world.b;
        bone.c = world.c;
        bone.d = world.d;
        // The inherit mode shapes only the linear part; the position goes through the parent's
        // full transform in every mode. A parent turned by 90 degrees at (10, 0) puts a child with
        // x = 5, y = 0 at (10, 5).
        bone.worldX = parent.a * bone.x + parent.b * bone.y + parent.worldX;
        bone.worldY = parent.c * bone.x + parent.d * bone.y + parent.worldY;
    }
}

} // namespace engine
