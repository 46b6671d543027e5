#pragma once

#include "data/PhysicalSetting.h"

#include <map>
#include <string_view>

// Holds the physical-object catalogue: kbid to the object's look and physics, for the whole process.
// Constructing one loads "misc/physical.json" while the table is empty; the lookup is static and never loads.
class PhysicalHelper {
public:
    static constexpr const char* kCatalogueFile = "misc/physical.json";

    PhysicalHelper();

    static PhysicalSetting getPhysicalSetting(int kbid);

    // Adds the entries of a catalogue text in array order; false (table unchanged) when it does not parse.
    static bool LoadFromString(std::string_view text);
    // Replaces the tables with a catalogue text (what a reload of the file changed on disk needs); false (tables
    // unchanged) when it does not parse.
    static bool ReloadFromString(std::string_view text);
    // Empties the table (tests only).
    static void Reset();

private:
    static std::map<int, PhysicalSetting> phySettingMap;
};
