/*
 * Keeps one lazily created cache that maps names to retained animations. References are taken in
 * addAnimation and given back on replacement, removal or destruction; after destroyInstance the
 * next getInstance starts an empty cache.
 */
#include "engine/actions/AnimationCache.h"

#include "engine/actions/Animation.h"

#include <memory>

namespace engine {

namespace {

std::unique_ptr<AnimationCache>& instanceSlot() {
    static std::unique_ptr<AnimationCache> instance;
    return instance;
}

} // namespace

AnimationCache& AnimationCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new AnimationCache());
    }
    return *slot;
}

void AnimationCache::destroyInstance() {
    instanceSlot().reset();
}

AnimationCache::~AnimationCache() {
    for (auto& entry : _animations) {
        entry.second->release();
    }
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        return;
    }
    // Retaining before the release below keeps an animation alive when it is stored again under
    // its own name.
    animation->retain();
    auto [it, inserted] = _animations.try_emplace(name, animation);
    if (!inserted) {
        it->second->release();
        it->second = animation;
    }
}

// The pointer is borrowed: a caller that needs it beyond the entry's removal must retain it.
Animation* AnimationCache::getAnimation(std::string_view name) const {
    const auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(std::string_view name) {
    const auto it = _animations.find(name);
    if (it != _animations.end()) {
        it->second->release();
        _animations.erase(it);
    }
}

} // namespace engine
