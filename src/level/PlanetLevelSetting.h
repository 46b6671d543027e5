#pragma once

#include <string>
#include <utility>

namespace Koboru {

// One level point of a trip: the level key (a key of the level catalogue) and the NPC met in it on this trip,
// which may be empty.
struct PlanetLevelSetting {
    PlanetLevelSetting() = default;
    PlanetLevelSetting(std::string levelKeyText, std::string npcIdText)
        : levelKey(std::move(levelKeyText)), npcId(std::move(npcIdText)) {}

    bool operator==(const PlanetLevelSetting&) const = default;

    std::string levelKey;
    std::string npcId;
};

} // namespace Koboru
