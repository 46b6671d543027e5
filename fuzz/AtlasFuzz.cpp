/*
 * Parses the input as an atlas, checks its regions one by one, then draws them through a skeleton
 * made to match. skeletonFor writes the JSON from the parsed region names, so the skeleton reader
 * is tried with attachments that the atlas really has. A failed check traps, which the fuzzer
 * reports as a crash.
 */
#include "SkeletonFuzzSupport.h"

#include "engine/base/Json.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Enough regions to reach every code path without slowing the run down.
constexpr size_t kMaxAttachments = 64;

// A one-bone skeleton whose one slot has an attachment for each region of the atlas, filed under its name.
std::string skeletonFor(const engine::Atlas& atlas) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& alloc = doc.GetAllocator();
    rapidjson::Value bone(rapidjson::kObjectType);
    bone.AddMember("name", "root", alloc);
    rapidjson::Value bones(rapidjson::kArrayType);
    // Adding a value moves it and leaves the source null, so each object is filled before it goes
    // into its parent.
    bones.PushBack(bone, alloc);
    rapidjson::Value slot(rapidjson::kObjectType);
    slot.AddMember("name", "a", alloc);
    slot.AddMember("bone", "root", alloc);
    rapidjson::Value entries(rapidjson::kObjectType);
    for (size_t i = 0; i < atlas.getRegions().size() && i < kMaxAttachments; ++i) {
        const std::string& name = atlas.getRegions()[i].name;
        // A repeated name would give the object two equal keys. A name with a zero byte would be
        // cut short by c_str(): "a\0b" would be filed as "a".
        if (entries.HasMember(name.c_str()) || name.find('\0') != std::string::npos) {
            continue;
        }
        rapidjson::Value entry(rapidjson::kObjectType);
        // Widths differ by region, from 40 for the first to 103 for the 64th.
        entry.AddMember("width", 40 + static_cast<int>(i), alloc);
        entry.AddMember("rotation", 30, alloc);
        entries.AddMember(rapidjson::Value(name.c_str(), alloc), entry, alloc);
        if (i == 0) {
            // Only the first region can be the slot's starting attachment; if its name was skipped
            // above, the slot starts without one.
            slot.AddMember("attachment", rapidjson::Value(name.c_str(), alloc), alloc);
        }
    }
    rapidjson::Value slots(rapidjson::kArrayType);
    slots.PushBack(slot, alloc);
    rapidjson::Value attachments(rapidjson::kObjectType);
    attachments.AddMember("a", entries, alloc);
    rapidjson::Value skin(rapidjson::kObjectType);
    skin.AddMember("name", "default", alloc);
    skin.AddMember("attachments", attachments, alloc);
    rapidjson::Value skins(rapidjson::kArrayType);
    skins.PushBack(skin, alloc);
    doc.AddMember("bones", bones, alloc);
    doc.AddMember("slots", slots, alloc);
    doc.AddMember("skins", skins, alloc);
    return engine::json::write(doc);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    skeleton_fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Atlas atlas;
    // The view carries its length, so the input needs no terminator and may hold zero bytes.
    atlas.parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.atlas");
    for (const engine::AtlasRegion& region : atlas.getRegions()) {
        if (atlas.findRegion(region.name) == nullptr) {
            __builtin_trap();
        }
        // A negative page index becomes a huge unsigned one, so at() throws for it as for one past
        // the end, and the uncaught exception ends the run.
        const engine::AtlasPage& page = atlas.getPages().at(static_cast<size_t>(region.page));
        engine::RegionAttachment attachment(region.name, region.name);
        attachment.update(region, page.width, page.height);
        for (const engine::Vec2& uv : attachment.getUVs()) {
            if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) {
                __builtin_trap();
            }
        }
    }
    // The atlas behind a skeleton whose one slot shows each region in turn.
    const auto skeleton = engine::SkeletonJson::read(skeletonFor(atlas), atlas, 1.0f, "fuzz.json");
    engine::SkeletonNode* node = engine::SkeletonNode::createWithData(skeleton);
    engine::NullRenderer renderer;
    // Uses the same limit as skeletonFor. Names skipped there are still requested here, so
    // setAttachment also meets names that were never filed.
    for (size_t i = 0; i < atlas.getRegions().size() && i < kMaxAttachments; ++i) {
        node->setAttachment("a", atlas.getRegions()[i].name);
        node->visit(renderer, engine::AffineTransform::IDENTITY, false);
    }
    skeleton_fuzz::exercise(skeleton);
    return 0;
}
