/*
 * Shuffles a planet's levels and picks an NPC for each. getRandomLevel draws unused indexes until
 * every level is listed, then takes the fixed NPC or asks drawNpc, with one override on the forced
 * planet. An empty NPC name means nobody is met.
 */
#include "level/LevelGenerator.h"

#include "data/LevelSettingHelper.h"
#include "engine/base/Random.h"

#include <cstdint>

namespace Koboru {

namespace {

constexpr int kPercent = 100;

std::unique_ptr<LevelGenerator>& instanceSlot() {
    static std::unique_ptr<LevelGenerator> instance;
    return instance;
}

// The first candidate whose threshold is above the draw; none when no threshold is.
std::string drawNpc(const LevelSetting& level) {
    // The thresholds are compared in order against one roll, so they act as running totals: with
    // 30, 60 and 90, a roll of 45 gives npc2 and 95 gives none.
    const int roll = engine::Random::shared().next() % kPercent;
    if (level.prob1 > roll) {
        return level.npc1;
    }
    if (level.prob2 > roll) {
        return level.npc2;
    }
    if (level.prob3 > roll) {
        return level.npc3;
    }
    return {};
}

} // namespace

LevelGenerator& LevelGenerator::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new LevelGenerator());
    }
    return *slot;
}

void LevelGenerator::destroyInstance() {
    instanceSlot().reset();
}

std::vector<PlanetLevelSetting> LevelGenerator::getRandomLevel(const std::string& planet) {
    const std::vector<std::string> levels = LevelSettingHelper::getPlanetLevel(planet);
    const auto count = static_cast<int64_t>(levels.size());
    std::vector<bool> used(levels.size(), false);
    std::vector<PlanetLevelSetting> list;
    list.reserve(levels.size());
    bool forced = false;
    for (int64_t drawn = 0; drawn < count; ++drawn) {
        int64_t index = 0;
        // Redraws until an unused index comes up. One is always left because drawn is below count,
        // and a planet without levels never gets here, so the remainder by zero cannot happen.
        do {
            index = engine::Random::shared().next() % count;
        } while (used[static_cast<size_t>(index)]);
        used[static_cast<size_t>(index)] = true;

        const LevelSetting level = LevelSettingHelper::getLevelSetting(levels[static_cast<size_t>(index)]);
        std::string npc;
        if (level.fixed) {
            npc = level.npcid;
        } else {
            npc = drawNpc(level);
            // Replaces the NPC just drawn for the first level in the shuffled order that is not
            // fixed; if all are fixed, nothing is forced.
            if (planet == kForcedPlanet && !forced) {
                npc = kForcedNpc;
                forced = true;
            }
        }
        list.emplace_back(level.id, npc);
    }
    return list;
}

} // namespace Koboru
