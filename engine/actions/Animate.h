#pragma once

#include "engine/actions/ActionInterval.h"

#include <vector>

namespace engine {

class Animation;
class SpriteFrame;

// Plays a frame animation on a Sprite: over the animation's duration times its loops, the target shows each
// frame for its share of the delay units, and with the animation's restore flag it gets back the picture it had
// when the action started once the action stops (finished or removed). A target that is not a Sprite is left
// alone; an animation without frames only takes its time.
class Animate : public ActionInterval {
public:
    // nullptr for a null animation. The animation is retained, not copied.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Plays a copy of the animation, so changing one afterwards leaves the other alone.
    Animate* clone() const override;
    // The frames in reverse order, with the same delays, loops and restore flag.
    Animate* reverse() const override;

    Animation* getAnimation() const { return _animation; }
    // Index of the frame last shown in the current run, or -1 before the first.
    int getCurrentFrameIndex() const { return _currentIndex; }

protected:
    explicit Animate(Animation* animation);
    ~Animate() override;

    // Frame shown at progress within one pass (0 to 1).
    int frameIndexAt(double within) const;

    Animation* _animation;                 // retained
    std::vector<double> _starts;           // each frame's start as a share of one pass
    SpriteFrame* _originalFrame = nullptr; // retained while running, when the animation restores it
    int _currentIndex = -1;
};

} // namespace engine
