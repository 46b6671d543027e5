#pragma once

#include <string>
#include <unordered_map>

namespace Koboru {

// What a planet looks and sounds like: its picture on the star map and during the approach, the surface the
// planet map is drawn on, and the music played while the cat is there. File names in the pack.
struct PlanetSetting {
    std::string planetPicture;
    std::string surfacePicture;
    std::string music;
};

// The planet table, by planet id; built once, on first use.
inline const std::unordered_map<std::string, PlanetSetting>& getPlanetTable() {
    static const std::unordered_map<std::string, PlanetSetting> table{
        {"tapir", {"images/planet/tapir-planet.png", "images/map/map01.png", "sounds/tapir.mp3"}},
        {"japandesu", {"images/planet/japandesu-planet.png", "images/map/map02.png", "sounds/japanstyle.mp3"}},
        {"prairie", {"images/planet/prairie-planet.png", "images/map/map03.png", "sounds/prairie.mp3"}},
    };
    return table;
}

// The row of a planet id; three empty names for an id the table does not hold.
inline PlanetSetting getPlanetSetting(const std::string& planetId) {
    PlanetSetting setting;
    const auto& table = getPlanetTable();
    if (const auto found = table.find(planetId); found != table.end()) {
        setting = found->second;
    }
    return setting;
}

} // namespace Koboru
