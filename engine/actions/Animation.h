#pragma once

#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class SpriteFrame;

// A frame animation as data: sprite frames in order, each shown for a number of delay units, the seconds one unit
// lasts, how many times the frames are played in one run, and whether the sprite gets its picture back when the
// run ends. An Animate plays it on a sprite; the AnimationCache keeps animations by name.
class Animation : public Ref {
public:
    struct Frame {
        SpriteFrame* spriteFrame; // retained by the animation
        float delayUnits;
    };

    static Animation* create();
    // Every frame lasts one unit; null frames are skipped. loops 0 reads as 1.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);

    // A null frame is ignored; a unit count that is not positive reads as 1.
    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    const std::vector<Frame>& getFrames() const { return _frames; }

    // Seconds per delay unit; negative or NaN reads as 0.
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // Seconds one pass over the frames takes.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

    // Passes over the frames in one run; 0 reads as 1.
    void setLoops(unsigned int loops) { _loops = loops > 0 ? loops : 1; }
    unsigned int getLoops() const { return _loops; }

    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    // A new autoreleased animation with the same frames (shared) and settings.
    Animation* clone() const;

protected:
    Animation() = default;
    ~Animation() override;

private:
    std::vector<Frame> _frames;
    float _delayPerUnit = 0.0f;
    float _totalDelayUnits = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
