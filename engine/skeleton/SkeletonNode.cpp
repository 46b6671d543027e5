/*
 * Plays one animation clip on a skeleton and draws the result as textured quads. init() takes one
 * texture per atlas page, update() advances the clock and poses the bones, and draw() carries each
 * visible slot's corners through its bone and the node's transform. The clip pointer refers into
 * the shared data, which the skeleton keeps alive. A pose takes effect in drawing only after world
 * transforms are recomputed, which applyAnimation() does after each clip step.
 */
#include "engine/skeleton/SkeletonNode.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Blend factors for premultiplied pictures, by slot blend mode.
constexpr uint32_t kOne = 1;
constexpr uint32_t kOneMinusSrcColor = 0x0301;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
constexpr uint32_t kDstColor = 0x0306;

// Multiply adds source times backdrop to backdrop times (1 - alpha), so fully transparent pixels
// leave the backdrop as it was. Screen adds the source to backdrop times (1 - source), which only
// brightens.
BlendFunc blendFor(SlotBlend blend) {
    switch (blend) {
    case SlotBlend::Additive:
        return {kOne, kOne};
    case SlotBlend::Multiply:
        return {kDstColor, kOneMinusSrcAlpha};
    case SlotBlend::Screen:
        return {kOne, kOneMinusSrcColor};
    case SlotBlend::Normal:
        break;
    }
    return BlendFunc::ALPHA_PREMULTIPLIED;
}

// Multiplies three values of 0 to 255 as fractions and rounds down: 255, 128, 128 gives 64. The
// largest product, 255 cubed, fits in 32 bits, so dividing last loses no precision early.
uint8_t product(unsigned a, unsigned b, unsigned c) {
    return static_cast<uint8_t>(a * b * c / (255u * 255u));
}

Texture2D* defaultTextureLoader(const std::string& path) {
    return TextureCache::getInstance().addImage(path);
}

// One loader serves all nodes and is built on first use. Replacing it affects only nodes
// initialised afterwards, as init() is where it is called.
SkeletonNode::TextureLoader& textureLoader() {
    static SkeletonNode::TextureLoader loader = defaultTextureLoader;
    return loader;
}

} // namespace

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    return createWithData(SkeletonData::createFromFiles(jsonFile, atlasFile, scale));
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        // The skeleton dereferences its data without a check, so null is replaced by empty data
        // here.
        data = std::make_shared<SkeletonData>();
    }
    auto* node = new SkeletonNode(std::move(data));
    node->init();
    node->autorelease();
    return node;
}

void SkeletonNode::setTextureLoader(TextureLoader loader) {
    textureLoader() = loader ? std::move(loader) : TextureLoader(defaultTextureLoader);
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data) : _skeleton(std::move(data)) {}

SkeletonNode::~SkeletonNode() = default;

bool SkeletonNode::init() {
    if (!Node::init()) {
        return false;
    }
    const SkeletonData& data = _skeleton.getData();
    for (const AtlasPage& page : data.atlas.getPages()) {
        // A null texture is stored too, so that positions in this list stay equal to the atlas's
        // page numbers.
        _pageTextures.emplace_back(textureLoader()(data.atlasDirectory + page.name));
    }
    return true;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

bool SkeletonNode::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (trackIndex != 0) {
        logAt(LogLevel::Warning, "skeleton: only track 0 plays (asked for track %d)", trackIndex);
        return false;
    }
    const AnimationClip* clip = _skeleton.getData().findAnimation(name);
    if (!clip) {
        logAt(LogLevel::Warning, "skeleton: no animation \"%s\"", name.c_str());
        return false;
    }
    // Runs after the checks, so a failed call leaves the current clip playing. Without it, bones
    // or slots keyed by the old clip but not by the new one would stay where the old one left
    // them.
    if (_clip) {
        _clip->restoreSetup(_skeleton);
    }
    _clip = clip;
    _loop = loop;
    _trackTime = 0.0;
    // Poses at time 0 right away, so a draw before the next update() already shows the new clip.
    applyAnimation();
    return true;
}

// The pose stays as it is, and the next setAnimation() has no clip to restore from; call
// setToSetupPose() if the old pose must not show through.
void SkeletonNode::clearTracks() {
    _clip = nullptr;
    _trackTime = 0.0;
}

const std::string& SkeletonNode::getCurrentAnimationName() const {
    static const std::string none;
    return _clip ? _clip->getName() : none;
}

float SkeletonNode::getAnimationTime() const {
    // A zero duration would make fmod() below return NaN.
    if (!_clip || _clip->getDuration() <= 0.0f) {
        return 0.0f;
    }
    const double duration = _clip->getDuration();
    if (_loop) {
        // fmod() keeps the sign of the time, which is negative when playing backwards. With a
        // duration of 2, a time of 5 gives 1, and -0.5 gives 1.5.
        double t = std::fmod(_trackTime, duration);
        return static_cast<float>(t < 0.0 ? t + duration : t);
    }
    return static_cast<float>(std::clamp(_trackTime, 0.0, duration));
}

bool SkeletonNode::isAnimationComplete() const {
    return _clip && !_loop && _trackTime >= _clip->getDuration();
}

void SkeletonNode::setTimeScale(float timeScale) {
    // A NaN or infinity would get into the track time and stay there until the animation is
    // restarted or cleared. Negative values are accepted and run time backwards.
    if (std::isfinite(timeScale)) {
        _timeScale = timeScale;
    }
}

// A running clip is not stopped, so the next update() applies it again over this pose.
void SkeletonNode::setToSetupPose() {
    _skeleton.setToSetupPose();
    _skeleton.updateWorldTransform();
}

void SkeletonNode::setBonesToSetupPose() {
    _skeleton.setBonesToSetupPose();
    _skeleton.updateWorldTransform();
}

void SkeletonNode::setSlotsToSetupPose() {
    _skeleton.setSlotsToSetupPose();
}

void SkeletonNode::updateWorldTransform() {
    _skeleton.updateWorldTransform();
}

std::shared_ptr<const RegionAttachment> SkeletonNode::getAttachment(const std::string& slotName,
                                                                    const std::string& attachmentName) const {
    return _skeleton.getAttachment(_skeleton.findSlotIndex(slotName), attachmentName);
}

bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return _skeleton.setAttachment(slotName, attachmentName);
}

const Texture2D* SkeletonNode::getPageTexture(int page) const {
    return page >= 0 && static_cast<size_t>(page) < _pageTextures.size()
               ? _pageTextures[static_cast<size_t>(page)].get()
               : nullptr;
}

void SkeletonNode::update(float dt) {
    if (_clip) {
        // Summed in double, so small frame steps are not lost after long playing times.
        _trackTime += static_cast<double>(dt) * _timeScale;
        applyAnimation();
    }
}

// Needs a clip; both callers make sure there is one.
void SkeletonNode::applyAnimation() {
    _clip->apply(_skeleton, getAnimationTime());
    _skeleton.updateWorldTransform();
}

void SkeletonNode::draw(Renderer& renderer, const AffineTransform& transform) {
    const std::vector<Bone>& bones = _skeleton.getBones();
    for (const Slot& slot : _skeleton.getSlots()) {
        const RegionAttachment* attachment = slot.getAttachment().get();
        // A negative bone index turns into a huge value here, so the single size comparison below
        // catches it as well.
        const size_t boneIndex = static_cast<size_t>(slot.getBone());
        if (!attachment || boneIndex >= bones.size()) {
            continue;
        }
        const uint8_t alpha = product(_displayedOpacity, slot.color.a, attachment->color.a);
        if (alpha == 0) {
            continue;
        }
        // Pictures are premultiplied, so the tint is too.
        const auto tint = [&](uint8_t node, uint8_t slotPart, uint8_t own) {
            // White at alpha 128 becomes 128 in each channel, matching the premultiplied blend
            // factors.
            return static_cast<uint8_t>(product(node, slotPart, own) * unsigned{alpha} / 255u);
        };
        const Color4B color{tint(_displayedColor.r, slot.color.r, attachment->color.r),
                            tint(_displayedColor.g, slot.color.g, attachment->color.g),
                            tint(_displayedColor.b, slot.color.b, attachment->color.b), alpha};
        QuadCommand command;
        command.texture = getPageTexture(attachment->getPage());
        command.blend = blendFor(slot.getData().blend);
        const Bone& bone = bones[boneIndex];
        for (size_t i = 0; i < 4; ++i) {
            // The corner goes from bone space to skeleton space, then through the transform passed
            // to draw().
            const Vec2 p = transform.apply(bone.localToWorld(attachment->getCorners()[i]));
            QuadVertex& vertex = command.quad[i];
            vertex.x = p.x;
            vertex.y = p.y;
            vertex.color = color;
            vertex.u = attachment->getUVs()[i].x;
            vertex.v = attachment->getUVs()[i].y;
        }
        renderer.submit(command);
    }
}

} // namespace engine
