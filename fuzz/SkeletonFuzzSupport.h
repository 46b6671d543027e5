#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"

#include <cmath>
#include <memory>
#include <string_view>

namespace skeleton_fuzz {

// Regions that the skeleton seeds name, one of them packed turned and trimmed.
constexpr std::string_view kAtlas = "\npage.png\nsize: 256,128\nroot\n  xy: 0, 0\n  size: 8, 8\nbody\n  xy: 2, 2\n"
                                    "  size: 60, 80\nbody_red\n  bounds: 64, 2, 60, 80\ntail\n  rotate: true\n"
                                    "  xy: 130, 2\n  size: 28, 10\n  orig: 30, 12\n  offset: 1, 1\nhat-a\n"
                                    "  bounds: 150, 2, 20, 10\n";

inline void setUp() {
    engine::setLogThreshold(engine::LogLevel::Error);
    // Page files are never read: every quad is untextured.
    engine::SkeletonNode::setTextureLoader([](const std::string&) -> engine::Texture2D* { return nullptr; });
}

// Poses the data through every animation at awkward times, swaps every skin attachment onto its slot, and draws.
inline void exercise(const std::shared_ptr<const engine::SkeletonData>& data) {
    engine::SkeletonNode* node = engine::SkeletonNode::createWithData(data);
    engine::NullRenderer renderer;
    for (const engine::AnimationClip& clip : data->animations) {
        for (const bool loop : {true, false}) {
            node->setAnimation(0, clip.getName(), loop);
            for (const float dt : {0.0f, 0.016f, clip.getDuration() * 0.5f, -0.3f, 1e9f}) {
                node->update(dt);
                node->visit(renderer, engine::AffineTransform::IDENTITY, false);
            }
        }
    }
    for (const engine::Skin& skin : data->skins) {
        for (const engine::SlotData& slot : data->slots) {
            node->setAttachment(slot.name, slot.attachment);
            node->setAttachment(slot.name, skin.getName());
        }
    }
    node->setToSetupPose();
    node->visit(renderer, engine::AffineTransform::IDENTITY, false);
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace skeleton_fuzz
