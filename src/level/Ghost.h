#pragma once

#include "engine/base/Vec2.h"
#include "engine/sprites/Sprite.h"

#include <array>

namespace engine {
class Animation;
}

namespace Koboru {

namespace GhostConfig {
// The looping picture: frames base + 1 ... base + 3 (".png"), cached under the base name.
constexpr const char* kAnimationName = "obstacle-mini-ghost";
constexpr const char* kFramePattern = "%s%d.png";
constexpr int kFirstFrame = 1;
constexpr int kLastFrame = 3;
constexpr float kFrameSeconds = 0.3f;
// Positions of the followed node remembered, one per frame: a ghost trails about this many frames behind.
constexpr int kHistorySize = 10;
// Furthest a ghost stays behind (or ahead of) its target horizontally, pixels.
constexpr float kMaxDistance = 30.0f;
} // namespace GhostConfig

// A small ghost that trails the cat (or the ghost before it in the chain): a sprite with no body that remembers
// where its followed node was on each of the last frames, takes the height it had about ten frames ago and stays
// within 30 px of where it stood horizontally, facing it. It is a picture only; the cat moves it each frame.
class Ghost : public engine::Sprite {
public:
    static Ghost* create();

    // Starts following node (not retained: the cat's chain removes ghosts before what they follow); every
    // remembered position becomes the node's present one.
    void SetFollowSprite(engine::Node* node);
    // One frame: remembers where the followed node is (whole pixels) and moves towards where it was.
    void UpdateFollowPosition();

    engine::Node* getFollowSprite() const { return _follow; }
    // The remembered positions, and the slot that holds the newest one.
    const std::array<engine::Vec2, GhostConfig::kHistorySize>& getHistory() const { return _history; }
    int getHistoryIndex() const { return _index; }

protected:
    Ghost() = default;
    bool init() override;

private:
    // The cached ghost animation, built from the frame cache the first time; null while none of its frames
    // exists (so a later load of the frames still gets one).
    static engine::Animation* animation();

    engine::Node* _follow = nullptr;
    std::array<engine::Vec2, GhostConfig::kHistorySize> _history{};
    int _index = 0;
};

} // namespace Koboru
