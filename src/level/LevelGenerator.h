#pragma once

#include "level/PlanetLevelSetting.h"

#include <memory>
#include <string>
#include <vector>

namespace Koboru {

// Draws a trip's level list: every level of a planet once, in random order, each with the NPC met in it on this
// trip. It keeps no state; every draw comes from the shared generator engine::Random::shared().
class LevelGenerator {
public:
    // On this planet exactly one drawn (not fixed) level of every trip meets this NPC.
    static constexpr const char* kForcedPlanet = "tapir";
    static constexpr const char* kForcedNpc = "tapir12";

    static LevelGenerator& getInstance();
    static void destroyInstance(); // tests

    std::vector<PlanetLevelSetting> getRandomLevel(const std::string& planet);

    LevelGenerator(const LevelGenerator&) = delete;
    LevelGenerator& operator=(const LevelGenerator&) = delete;

private:
    LevelGenerator() = default;
    ~LevelGenerator() = default;
    friend struct std::default_delete<LevelGenerator>;
};

} // namespace Koboru
