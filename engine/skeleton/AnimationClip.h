#pragma once

#include "engine/skeleton/AttachmentTimeline.h"
#include "engine/skeleton/BoneTimeline.h"

#include <string>
#include <vector>

namespace engine {

class Skeleton;

// A named animation of a skeleton: bone value timelines and slot attachment timelines. Its duration is the time
// of the last key of any timeline in the file, kinds this runtime does not play included, so loops wrap where
// the animator meant them to.
class AnimationClip {
public:
    explicit AnimationClip(std::string name) : _name(std::move(name)) {}

    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }

    void addTimeline(BoneTimeline timeline) { _boneTimelines.push_back(std::move(timeline)); }
    void addTimeline(AttachmentTimeline timeline) { _attachmentTimelines.push_back(std::move(timeline)); }
    const std::vector<BoneTimeline>& getBoneTimelines() const { return _boneTimelines; }
    const std::vector<AttachmentTimeline>& getAttachmentTimelines() const { return _attachmentTimelines; }

    // Poses the skeleton at time (seconds, already wrapped or clamped). Values before a timeline's first key are
    // the set-up ones. World transforms are not updated.
    void apply(Skeleton& skeleton, float time) const;
    // Puts back the set-up value of everything this animation keys, and nothing else.
    void restoreSetup(Skeleton& skeleton) const;

private:
    std::string _name;
    float _duration = 0.0f;
    std::vector<BoneTimeline> _boneTimelines;
    std::vector<AttachmentTimeline> _attachmentTimelines;
};

} // namespace engine
