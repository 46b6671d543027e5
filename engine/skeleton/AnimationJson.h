#pragma once

#include "engine/skeleton/AnimationClip.h"

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace engine {

class SkeletonData;

// Reads one animation of a skeleton file: bone rotate, translate, scale and shear keys (both the two-value and
// the later one-axis timelines) with linear, stepped and Bézier curves, and slot attachment keys. The curve forms
// differ by version: before 4 a Bézier is normalised to the segment, from 4 on it is absolute per value.
class AnimationJson {
public:
    static AnimationClip read(const rapidjson::Value& animation, std::string name, const SkeletonData& data,
                              float scale, int majorVersion, std::string_view sourceName = {});
};

} // namespace engine
