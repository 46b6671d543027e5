/*
 * Builds skeleton data from JSON text in one pass, turning names into indices as it goes. The
 * order matters: bones come first, slots look up bones, skins look up slots and atlas regions, and
 * animations are read last against the filled data. Problems inside a section are logged or passed
 * over and reading goes on, while a text that does not parse, or one without bones, ends in empty
 * data.
 */
#include "engine/skeleton/SkeletonJson.h"

#include "engine/base/Json.h"
#include "engine/skeleton/AnimationJson.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonWarning.h"

#include <cstdlib>
#include <utility>

namespace engine {

namespace {

using rapidjson::Value;

// "RRGGBBAA" (or "RRGGBB"); anything else is white.
Color4B readColor(const Value& object, const char* name) {
    const std::string text = json::getString(object, name);
    if (text.size() != 8 && text.size() != 6) {
        return Color4B::WHITE;
    }
    // Alpha keeps this 255 when the text has only six digits. "FF800040" becomes 255, 128, 0, 64.
    uint8_t parts[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const std::string pair = text.substr(i * 2, 2);
        char* end = nullptr;
        const long v = std::strtol(pair.c_str(), &end, 16);
        // Both characters must be used up by the conversion: "4G" stops after one, and the whole
        // colour falls back to white rather than keeping the parts already read.
        if (end != pair.c_str() + 2) {
            return Color4B::WHITE;
        }
        parts[i] = static_cast<uint8_t>(v);
    }
    return Color4B{parts[0], parts[1], parts[2], parts[3]};
}

BoneInherit readInherit(const Value& bone) {
    // Renamed from "transform" to "inherit" in later 4.x files.
    std::string text = json::getString(bone, "inherit");
    // The older key is consulted only when the newer one gives nothing, so "inherit" wins if a
    // file has both.
    if (text.empty()) {
        text = json::getString(bone, "transform", "normal");
    }
    static constexpr std::pair<const char*, BoneInherit> kModes[] = {
        {"onlyTranslation", BoneInherit::OnlyTranslation},
        {"noRotationOrReflection", BoneInherit::NoRotationOrReflection},
        {"noScale", BoneInherit::NoScale},
        {"noScaleOrReflection", BoneInherit::NoScaleOrReflection},
    };
    // The match is exact, including case; "normal" and unknown modes both fall through to Normal
    // below.
    for (const auto& [name, mode] : kModes) {
        if (text == name) {
            return mode;
        }
    }
    return BoneInherit::Normal;
}

// Unknown blend names are drawn as Normal, without a warning.
SlotBlend readBlend(const Value& slot) {
    const std::string text = json::getString(slot, "blend", "normal");
    if (text == "additive") {
        return SlotBlend::Additive;
    }
    if (text == "multiply") {
        return SlotBlend::Multiply;
    }
    if (text == "screen") {
        return SlotBlend::Screen;
    }
    return SlotBlend::Normal;
}

// Fills one SkeletonData section by section, in the order read() calls it. It holds a reference to
// the data and a view of the source name, so it must not outlive either.
class Reader {
public:
    Reader(SkeletonData& data, float scale, std::string_view source) : _data(data), _scale(scale), _source(source) {}

    void readBones(const Value& bones) {
        for (const Value& entry : bones.GetArray()) {
            if (!entry.IsObject()) {
                continue;
            }
            BoneData bone;
            bone.name = json::getString(entry, "name");
            const std::string parent = json::getString(entry, "parent");
            if (!parent.empty()) {
                // Searches only the bones stored so far, so a parent listed after its child counts
                // as unknown. This keeps every parent index below the child's own, which
                // Skeleton::updateWorldTransform() needs to find the parent already computed.
                bone.parent = _data.findBoneIndex(parent);
                // The bone is kept as a root with parent -1; dropping it would also cut off its
                // children and slots.
                if (bone.parent < 0) {
                    skeletonWarning(_source, "bone \"%s\" has an unknown parent \"%s\"", bone.name.c_str(),
                                    parent.c_str());
                }
            }
            // Only lengths and positions take the load scale; angles and scale factors are ratios
            // of their own and stay as read. At scale 0.5, an x of 40 becomes 20 while a scaleX of
            // 2 stays 2.
            bone.length = json::getFloat(entry, "length") * _scale;
            bone.x = json::getFloat(entry, "x") * _scale;
            bone.y = json::getFloat(entry, "y") * _scale;
            bone.rotation = json::getFloat(entry, "rotation");
            bone.scaleX = json::getFloat(entry, "scaleX", 1.0f);
            bone.scaleY = json::getFloat(entry, "scaleY", 1.0f);
            bone.shearX = json::getFloat(entry, "shearX");
            bone.shearY = json::getFloat(entry, "shearY");
            bone.inherit = readInherit(entry);
            _data.bones.push_back(std::move(bone));
        }
    }

    void readSlots(const Value& slots) {
        for (const Value& entry : slots.GetArray()) {
            if (!entry.IsObject()) {
                continue;
            }
            SlotData slot;
            slot.name = json::getString(entry, "name");
            const std::string bone = json::getString(entry, "bone");
            slot.bone = _data.findBoneIndex(bone);
            // A dropped slot takes up no index: if the second of three is dropped, the third gets
            // index 1. Later sections therefore have to find slots by name in the stored list, not
            // by position in the file.
            if (slot.bone < 0) {
                skeletonWarning(_source, "slot \"%s\" names an unknown bone \"%s\"", slot.name.c_str(), bone.c_str());
                continue;
            }
            slot.color = readColor(entry, "color");
            slot.attachment = json::getString(entry, "attachment");
            slot.blend = readBlend(entry);
            _data.slots.push_back(std::move(slot));
        }
    }

    // An array of {name, attachments} from 3.8 on; an object keyed by skin name before.
    void readSkins(const Value& skins) {
        if (skins.IsArray()) {
            for (const Value& entry : skins.GetArray()) {
                if (entry.IsObject()) {
                    readSkin(json::getString(entry, "name"), json::getObject(entry, "attachments"));
                }
            }
        } else if (skins.IsObject()) {
            for (const auto& member : skins.GetObject()) {
                readSkin(std::string(member.name.GetString(), member.name.GetStringLength()), member.value);
            }
        }
        // Reported once for all skins together, so a file with many meshes gives one line instead
        // of one per mesh.
        if (_skippedTypes > 0) {
            skeletonWarning(_source, "%d attachments of kinds other than region skipped", _skippedTypes);
        }
    }

    void readAnimations(const Value& animations, int majorVersion) {
        if (!animations.IsObject()) {
            return;
        }
        for (const auto& member : animations.GetObject()) {
            std::string name(member.name.GetString(), member.name.GetStringLength());
            // The first animation of a name is kept and later ones are passed over, since
            // findAnimation() could never reach them.
            if (member.value.IsObject() && !_data.findAnimation(name)) {
                _data.animations.push_back(
                    AnimationJson::read(member.value, std::move(name), _data, _scale, majorVersion, _source));
            }
        }
    }

private:
    void readSkin(std::string name, const Value& slots) {
        Skin skin(std::move(name));
        if (slots.IsObject()) {
            for (const auto& slotMember : slots.GetObject()) {
                const std::string_view slotName(slotMember.name.GetString(), slotMember.name.GetStringLength());
                const int slot = _data.findSlotIndex(slotName);
                if (slot < 0 || !slotMember.value.IsObject()) {
                    skeletonWarning(_source, "skin \"%s\" names an unknown slot \"%.*s\"", skin.getName().c_str(),
                                    static_cast<int>(slotName.size()), slotName.data());
                    continue;
                }
                // An entry that yields no attachment is left out, so looking up its name later
                // gives the same result as a name the file never had.
                for (const auto& entry : slotMember.value.GetObject()) {
                    std::string key(entry.name.GetString(), entry.name.GetStringLength());
                    if (auto attachment = readAttachment(key, entry.value)) {
                        // Stored under the entry's key, not the attachment's own name, because the
                        // key is what slots and callers ask for.
                        skin.setAttachment(slot, key, std::move(attachment));
                    }
                }
            }
        }
        // Added even when nothing in it could be read, so the skin can still be found by name.
        _data.skins.push_back(std::move(skin));
    }

    std::shared_ptr<const RegionAttachment> readAttachment(const std::string& key, const Value& entry) {
        if (!entry.IsObject()) {
            return nullptr;
        }
        // Region is the default type, so an entry without "type" is read as a picture.
        if (json::getString(entry, "type", "region") != "region") {
            ++_skippedTypes;
            return nullptr;
        }
        // Each default builds on the one before: the name falls back to the key and the path to
        // the name. Key "hand" with only a path "arm/hand" is named "hand" but draws the region
        // "arm/hand".
        std::string name = json::getString(entry, "name", key);
        std::string path = json::getString(entry, "path", name);
        const AtlasRegion* region = _data.atlas.findRegion(path);
        if (!region) {
            skeletonWarning(_source, "no atlas region \"%s\" for attachment \"%s\"", path.c_str(), key.c_str());
            return nullptr;
        }
        auto attachment = std::make_shared<RegionAttachment>(std::move(name), std::move(path));
        attachment->x = json::getFloat(entry, "x") * _scale;
        attachment->y = json::getFloat(entry, "y") * _scale;
        attachment->rotation = json::getFloat(entry, "rotation");
        attachment->scaleX = json::getFloat(entry, "scaleX", 1.0f);
        attachment->scaleY = json::getFloat(entry, "scaleY", 1.0f);
        attachment->width = json::getFloat(entry, "width", 32.0f) * _scale;
        attachment->height = json::getFloat(entry, "height", 32.0f) * _scale;
        attachment->color = readColor(entry, "color");
        // The index is used unchecked, so the atlas must give each region the number of an
        // existing page.
        const AtlasPage& page = _data.atlas.getPages()[static_cast<size_t>(region->page)];
        attachment->update(*region, page.width, page.height);
        return attachment;
    }

    SkeletonData& _data;
    float _scale;
    std::string_view _source;
    // Counts over all skins, for the single warning in readSkins().
    int _skippedTypes = 0;
};

// "3.8.99" gives 3; no readable version is taken as the newest form.
int majorVersion(const std::string& version) {
    char* end = nullptr;
    const long major = std::strtol(version.c_str(), &end, 10);
    // Parsing stops at the first dot. "", "abc" and "0.9" all give 4, and the cap at 100 keeps a
    // huge number within int for the cast.
    return end == version.c_str() || major <= 0 ? 4 : static_cast<int>(std::min(major, 100L));
}

} // namespace

std::shared_ptr<SkeletonData> SkeletonJson::read(std::string_view json, Atlas atlas, float scale,
                                                 std::string_view sourceName, std::string atlasDirectory) {
    auto data = std::make_shared<SkeletonData>();
    rapidjson::Document document;
    if (!json::parse(document, json, sourceName)) {
        return data;
    }
    if (!document.IsObject()) {
        skeletonWarning(sourceName, "skeleton is not a JSON object");
        return data;
    }
    // Must be in place before the skins are read, since readAttachment() searches this atlas for
    // regions.
    data->atlas = std::move(atlas);
    data->atlasDirectory = std::move(atlasDirectory);
    const Value& skeleton = json::getObject(document, "skeleton");
    data->version = json::getString(skeleton, "spine");
    data->width = json::getFloat(skeleton, "width") * scale;
    data->height = json::getFloat(skeleton, "height") * scale;

    Reader reader(*data, scale, sourceName);
    reader.readBones(json::getArray(document, "bones"));
    // Starts again from fresh data, so the atlas and sizes already stored are discarded and
    // callers get truly empty data.
    if (data->bones.empty()) {
        skeletonWarning(sourceName, "skeleton has no bones");
        return std::make_shared<SkeletonData>();
    }
    reader.readSlots(json::getArray(document, "slots"));
    // Fetched without asking for a type, because readSkins() accepts both an array and an object.
    if (const Value* skins = json::member(document, "skins")) {
        reader.readSkins(*skins);
    }
    reader.readAnimations(json::getObject(document, "animations"), majorVersion(data->version));
    return data;
}

} // namespace engine
