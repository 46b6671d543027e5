/*
 * Turns one parsed JSON animation into an AnimationClip. For a bone the skeleton knows, each array
 * under a recognised kind name is read into raw keys, sorted by time, then split into one
 * BoneTimeline per channel; curves are made absolute only in that last step, since a normalised
 * curve needs the time and value of the following key. Slots contribute just their attachment
 * keys. Names missing from the skeleton data are warned about and skipped, so a clip can hold
 * fewer timelines than its source. The duration is measured apart from all this, over the whole
 * JSON value.
 */
#include "engine/skeleton/AnimationJson.h"

#include "engine/base/Json.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonWarning.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

using rapidjson::Value;

// Keys deeper than this are not looked for when finding the duration (deform keys sit at depth 4).
constexpr int kMaxDurationDepth = 8;

// A bone timeline kind as the file names it, and the values its keys carry.
struct TimelineKind {
    const char* name;
    BoneProperty first;
    int channels; // 1 or 2 (x then y)
    // Indexed by channel; the second is null for one-channel kinds, and readKey stops before
    // reaching it.
    const char* valueKeys[2];
    // Stands in for an absent member: 1 for scale, which multiplies the set-up value, and 0 for
    // the kinds that are added to it.
    float defaultValue;
    bool scaled; // positions take the load scale
};

constexpr TimelineKind kKinds[] = {
    {"rotate", BoneProperty::Rotate, 1, {"value", nullptr}, 0.0f, false},
    {"translate", BoneProperty::TranslateX, 2, {"x", "y"}, 0.0f, true},
    {"translatex", BoneProperty::TranslateX, 1, {"value", nullptr}, 0.0f, true},
    {"translatey", BoneProperty::TranslateY, 1, {"value", nullptr}, 0.0f, true},
    {"scale", BoneProperty::ScaleX, 2, {"x", "y"}, 1.0f, false},
    {"scalex", BoneProperty::ScaleX, 1, {"value", nullptr}, 1.0f, false},
    {"scaley", BoneProperty::ScaleY, 1, {"value", nullptr}, 1.0f, false},
    {"shear", BoneProperty::ShearX, 2, {"x", "y"}, 0.0f, false},
    {"shearx", BoneProperty::ShearX, 1, {"value", nullptr}, 0.0f, false},
    {"sheary", BoneProperty::ShearY, 1, {"value", nullptr}, 0.0f, false},
};

// Called only for two-channel kinds, so the default case stands for ShearX. A new two-axis kind
// needs its own case here, or its y keys would drive ShearY.
BoneProperty secondChannel(BoneProperty first) {
    switch (first) {
    case BoneProperty::TranslateX:
        return BoneProperty::TranslateY;
    case BoneProperty::ScaleX:
        return BoneProperty::ScaleY;
    default:
        return BoneProperty::ShearY;
    }
}

// Brings an angle difference into -180 (included) to 180 (excluded) by taking away whole turns:
// 270 gives 270 - 360 * floor(450 / 360) = -90, and exactly 180 gives -180.
float wrapDegrees(float delta) {
    return delta - 360.0f * std::floor((delta + 180.0f) / 360.0f);
}

// A key as read, before its curve can be made absolute (that needs the next key).
struct RawKey {
    float time = 0.0f;
    float values[2] = {0.0f, 0.0f};
    CurveKey::Curve curve = CurveKey::Curve::Linear;
    // True when c holds fractions of the segment's time and value spans, false when it holds
    // seconds and values.
    bool normalised = false;
    // Control points in the order x1, y1, x2, y2. A normalised set is shared by both channels; an
    // absolute one has four numbers per channel, the second channel starting at c[4].
    float c[8] = {};
};

// Reads one key object. The curve starts out linear and changes only for a form recognised in
// full, so an unknown string or an unusable value leaves a straight segment rather than losing the
// key.
RawKey readKey(const Value& key, const TimelineKind& kind, float scale, int majorVersion) {
    RawKey raw;
    raw.time = json::getFloat(key, "time");
    const float valueScale = kind.scaled ? scale : 1.0f;
    for (int i = 0; i < kind.channels; ++i) {
        float v = json::getFloat(key, kind.valueKeys[i], kind.defaultValue);
        // Rotation keys may carry their angle under "angle" instead; "value" wins when both are
        // present.
        if (kind.first == BoneProperty::Rotate && !json::member(key, "value")) {
            v = json::getFloat(key, "angle");
        }
        raw.values[i] = v * valueScale;
    }
    const Value* curve = json::member(key, "curve");
    if (!curve) {
        return raw;
    }
    if (curve->IsString()) {
        if (std::strcmp(curve->GetString(), "stepped") == 0) {
            raw.curve = CurveKey::Curve::Stepped;
        }
    } else if (curve->IsNumber()) {
        // The 3.8 form: cx1 here, the other three as siblings.
        raw.curve = CurveKey::Curve::Bezier;
        raw.normalised = true;
        raw.c[0] = static_cast<float>(curve->GetDouble());
        // Siblings left out default to 0, 1 and 1, which puts the second control point on the next
        // key.
        raw.c[1] = json::getFloat(key, "c2", 0.0f);
        raw.c[2] = json::getFloat(key, "c3", 1.0f);
        raw.c[3] = json::getFloat(key, "c4", 1.0f);
    } else if (curve->IsArray()) {
        raw.normalised = majorVersion < 4;
        // Four fractions serve every channel before version 4; from then on each channel brings
        // its own four numbers, so a translate key needs eight.
        const size_t needed = raw.normalised ? 4 : 4 * static_cast<size_t>(kind.channels);
        // Returning before the curve kind is set keeps a key with too short an array linear.
        if (curve->Size() < needed) {
            return raw;
        }
        raw.curve = CurveKey::Curve::Bezier;
        for (size_t i = 0; i < needed; ++i) {
            const float v = static_cast<float>(json::asDouble((*curve)[static_cast<rapidjson::SizeType>(i)]));
            // Absolute y values are in the value's units, which take the load scale like the values do.
            raw.c[i] = raw.normalised || i % 2 == 0 ? v : v * valueScale;
        }
    }
    return raw;
}

// One channel's keys with absolute curves whose control points lie within their segment's time span.
std::vector<CurveKey> channelKeys(const std::vector<RawKey>& raw, int channel, bool shortestRotation) {
    std::vector<CurveKey> keys(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        CurveKey& key = keys[i];
        key.time = raw[i].time;
        key.value = raw[i].values[channel];
        key.curve = raw[i].curve;
        if (key.curve != CurveKey::Curve::Bezier) {
            continue;
        }
        // The last key has no following segment to shape, so its curve is dropped; valueAt holds
        // its value from there on.
        if (i + 1 == raw.size()) {
            key.curve = CurveKey::Curve::Linear;
            continue;
        }
        const float t0 = key.time, t1 = raw[i + 1].time;
        const float v0 = key.value;
        float v1 = raw[i + 1].values[channel];
        if (shortestRotation) {
            v1 = v0 + wrapDegrees(v1 - v0);
        }
        const float* c = raw[i].normalised ? raw[i].c : raw[i].c + 4 * channel;
        if (raw[i].normalised) {
            // Fractions become seconds here: keys at 1 s and 3 s with c[0] = 0.25 give cx1 = 1 +
            // 0.25 * 2 = 1.5.
            key.cx1 = t0 + c[0] * (t1 - t0);
            key.cy1 = v0 + c[1] * (v1 - v0);
            key.cx2 = t0 + c[2] * (t1 - t0);
            key.cy2 = v0 + c[3] * (v1 - v0);
        } else {
            key.cx1 = c[0];
            key.cy1 = c[1];
            key.cx2 = c[2];
            key.cy2 = c[3];
        }
        // bezierValue bisects on x, which works only while time never runs backwards along the
        // curve, so both control points are held inside the segment. The inner max keeps the upper
        // bound from falling below t0, as std::clamp requires.
        key.cx1 = std::clamp(key.cx1, t0, std::max(t0, t1));
        key.cx2 = std::clamp(key.cx2, t0, std::max(t0, t1));
    }
    return keys;
}

// Adds the timelines of one bone. Unknown kinds and values that are not arrays are passed over
// silently, as are array items that are not objects. A two-channel kind gives two timelines from
// the same raw keys, so x and y share their times and curve kinds.
void readBoneTimelines(AnimationClip& clip, int bone, const Value& timelines, float scale, int majorVersion) {
    for (const auto& member : timelines.GetObject()) {
        const TimelineKind* kind = nullptr;
        for (const TimelineKind& k : kKinds) {
            if (std::strcmp(member.name.GetString(), k.name) == 0) {
                kind = &k;
            }
        }
        if (!kind || !member.value.IsArray()) {
            continue;
        }
        std::vector<RawKey> raw;
        for (const Value& key : member.value.GetArray()) {
            if (key.IsObject()) {
                raw.push_back(readKey(key, *kind, scale, majorVersion));
            }
        }
        if (raw.empty()) {
            continue;
        }
        // Must come before channelKeys, which takes raw[i + 1] as the end of segment i. The sort
        // is stable, so keys with equal times stay in file order and the later one is in force
        // from that time.
        std::stable_sort(raw.begin(), raw.end(), [](const RawKey& a, const RawKey& b) { return a.time < b.time; });
        const bool shortest = majorVersion < 4;
        clip.addTimeline(BoneTimeline(bone, kind->first, channelKeys(raw, 0, shortest), shortest));
        if (kind->channels == 2) {
            clip.addTimeline(BoneTimeline(bone, secondChannel(kind->first), channelKeys(raw, 1, shortest), shortest));
        }
    }
}

// Keys are passed on in file order, because the AttachmentTimeline constructor sorts them. Without
// a usable key no timeline is added, and the animation leaves the slot alone.
void readAttachmentTimeline(AnimationClip& clip, int slot, const Value& keys) {
    std::vector<AttachmentTimeline::Key> out;
    for (const Value& key : keys.GetArray()) {
        if (!key.IsObject()) {
            continue;
        }
        AttachmentTimeline::Key k;
        k.time = json::getFloat(key, "time");
        const Value* name = json::member(key, "name");
        // A missing, null or non-string name all mean that the slot shows nothing from this key
        // on.
        k.hidden = !name || !name->IsString();
        k.name = k.hidden ? std::string() : json::asString(*name);
        out.push_back(std::move(k));
    }
    if (!out.empty()) {
        clip.addTimeline(AttachmentTimeline(slot, std::move(out)));
    }
}

// The latest "time" of any key anywhere in the animation, whatever the timeline kind.
float lastKeyTime(const Value& value, int depth) {
    float last = 0.0f;
    // Depth 0 is the animation object, and each level entered adds one: "bones" is 1, a bone 2,
    // its kind's array 3. The limit also bounds the recursion on deeply nested input.
    if (depth > kMaxDurationDepth) {
        return last;
    }
    if (value.IsArray()) {
        for (const Value& item : value.GetArray()) {
            // A time counts only in an object that is an array item, which is how keys are stored;
            // a "time" member of any other object is not read.
            if (item.IsObject()) {
                last = std::max(last, json::getFloat(item, "time"));
            }
            if (item.IsObject() || item.IsArray()) {
                last = std::max(last, lastKeyTime(item, depth + 1));
            }
        }
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            last = std::max(last, lastKeyTime(member.value, depth + 1));
        }
    }
    return last;
}

} // namespace

AnimationClip AnimationJson::read(const Value& animation, std::string name, const SkeletonData& data, float scale,
                                  int majorVersion, std::string_view sourceName) {
    // The name is moved into the clip, so the warnings below have to take it from there.
    AnimationClip clip(std::move(name));
    for (const auto& member : json::getObject(animation, "bones").GetObject()) {
        const std::string_view boneName(member.name.GetString(), member.name.GetStringLength());
        const int bone = data.findBoneIndex(boneName);
        if (bone < 0 || !member.value.IsObject()) {
            skeletonWarning(sourceName, "animation \"%s\" names an unknown bone \"%.*s\"", clip.getName().c_str(),
                            static_cast<int>(boneName.size()), boneName.data());
            continue;
        }
        readBoneTimelines(clip, bone, member.value, scale, majorVersion);
    }
    for (const auto& member : json::getObject(animation, "slots").GetObject()) {
        const std::string_view slotName(member.name.GetString(), member.name.GetStringLength());
        const int slot = data.findSlotIndex(slotName);
        if (slot < 0 || !member.value.IsObject()) {
            skeletonWarning(sourceName, "animation \"%s\" names an unknown slot \"%.*s\"", clip.getName().c_str(),
                            static_cast<int>(slotName.size()), slotName.data());
            continue;
        }
        readAttachmentTimeline(clip, slot, json::getArray(member.value, "attachment"));
    }
    // Keys of bones and slots skipped above still count, so a name the skeleton lacks does not
    // change where the clip loops.
    clip.setDuration(lastKeyTime(animation, 0));
    return clip;
}

} // namespace engine
