#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Animation;

// Frame animations by name, built once and shared by every sprite that plays them. The cache holds one reference
// to each animation; a running Animate keeps its own.
class AnimationCache {
public:
    static AnimationCache& getInstance();
    // Releases every animation and drops the singleton (tests, shutdown).
    static void destroyInstance();
    ~AnimationCache();

    // Stores the animation under name, replacing (and releasing) one stored there before; a null animation is
    // ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when no animation has that name.
    Animation* getAnimation(std::string_view name) const;
    void removeAnimation(std::string_view name);
    size_t getAnimationCount() const { return _animations.size(); }

    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

private:
    AnimationCache() = default;

    std::map<std::string, Animation*, std::less<>> _animations;
};

} // namespace engine
