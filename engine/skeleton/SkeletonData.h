#pragma once

#include "engine/base/Color.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skin.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How much of its parent's transform a bone takes on.
enum class BoneInherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

// How a slot's picture is blended with what lies under it.
enum class SlotBlend { Normal, Additive, Multiply, Screen };

// Set-up pose of a bone; lengths and positions in skeleton units (after the load scale), angles in degrees
// counter-clockwise, y up.
struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0.0f;
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float shearX = 0.0f, shearY = 0.0f;
    BoneInherit inherit = BoneInherit::Normal;
};

// Set-up state of a slot: the bone it follows, its colour and the attachment it shows (empty: none).
struct SlotData {
    std::string name;
    int bone = 0;
    Color4B color;
    std::string attachment;
    SlotBlend blend = SlotBlend::Normal;
};

// Everything read from a skeleton file and its atlas, shared by every skeleton made from it: bones (parents
// first), slots in set-up draw order, skins, animations, and the atlas whose pages the attachments draw from.
class SkeletonData {
public:
    // Reads both files through FileUtils. Never null: a missing or unreadable file gives empty data (logged).
    static std::shared_ptr<const SkeletonData> createFromFiles(const std::string& jsonFile,
                                                               const std::string& atlasFile, float scale = 1.0f);

    bool isEmpty() const { return bones.empty(); }
    // Index, or -1 when there is none of that name.
    int findBoneIndex(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const Skin* getDefaultSkin() const { return findSkin("default"); }
    const AnimationClip* findAnimation(std::string_view name) const;

    std::string version;
    float width = 0.0f, height = 0.0f;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<AnimationClip> animations;
    Atlas atlas;
    // Directory of the atlas file, with a trailing "/" (empty for the current one): page names are relative to it.
    std::string atlasDirectory;
};

} // namespace engine
