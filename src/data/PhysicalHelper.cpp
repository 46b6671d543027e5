/*
 * Turns the "info" array of a catalogue text into a shared map from kbid to settings, and answers
 * lookups by copy, with a default record for an unknown kbid. Constructing a PhysicalHelper loads
 * the file while the map is empty.
 */
#include "data/PhysicalHelper.h"

#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"

std::map<int, PhysicalSetting> PhysicalHelper::phySettingMap;

PhysicalHelper::PhysicalHelper() {
    // A load that yields no entries leaves the map empty, so the next construction reads the file
    // again.
    if (!phySettingMap.empty()) {
        return;
    }
    LoadFromString(engine::FileUtils::getInstance().getStringFromFile(kCatalogueFile));
}

PhysicalSetting PhysicalHelper::getPhysicalSetting(int kbid) {
    const auto it = phySettingMap.find(kbid);
    return it == phySettingMap.end() ? PhysicalSetting{} : it->second;
}

bool PhysicalHelper::LoadFromString(std::string_view text) {
    using namespace engine::json;
    rapidjson::Document document;
    if (!parse(document, text, kCatalogueFile)) {
        return false;
    }
    for (const auto& entry : getArray(document, "info").GetArray()) {
        // An element that is not an object describes nothing; it must not replace the entry of kbid 0.
        if (!entry.IsObject()) {
            continue;
        }
        PhysicalSetting s;
        s.picture = getString(entry, "picture");
        s.physical_name = getString(entry, "physical_name");
        s.animation_name = getString(entry, "animation_name");
        s.animation_max_index = getInt(entry, "animation_max_index");
        s.animation_interval = getFloat(entry, "animation_interval");
        s.physics_category_bits = getInt(entry, "physics_category_bits");
        s.physics_mask_bits = getInt(entry, "physics_mask_bits");
        const auto* customize = member(entry, "physics_customize");
        s.physics_customize = customize != nullptr && customize->IsTrue();
        // When two elements share a kbid, the later one replaces the earlier.
        phySettingMap[getInt(entry, "kbid")] = std::move(s);
    }
    return true;
}

bool PhysicalHelper::ReloadFromString(std::string_view text) {
    rapidjson::Document document;
    if (!engine::json::parse(document, text, kCatalogueFile)) {
        return false;
    }
    // Loading only adds or overwrites, so entries absent from the new text would otherwise remain.
    Reset();
    return LoadFromString(text);
}

void PhysicalHelper::Reset() {
    phySettingMap.clear();
}
