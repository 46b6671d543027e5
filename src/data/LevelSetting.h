#pragma once

#include <string>

// One level point of a planet map as the level catalogue describes it; handed out by value.
struct LevelSetting {
    // Planet word of the level ("prairie", "japandesu", "tapir", ...).
    std::string section;
    // Level id, the member name in the catalogue ("prairie-1").
    std::string id;
    std::string name;
    // Position of the point on the planet map, in design units.
    float positionX = 0.0f;
    float positionY = 0.0f;
    // Unlock condition; the point is locked while it fails.
    std::string condition;
    // The level's NPC when `fixed` is true.
    std::string npcid;
    bool fixed = false;
    // "normal", "shop" or "craft".
    std::string type;
    // Candidate NPCs of a level that is not fixed, with their thresholds in percent.
    std::string npc1;
    std::string npc2;
    std::string npc3;
    // The three reward items shown in the level-point dialog.
    std::string item1;
    std::string item2;
    std::string item3;
    int prob1 = 0;
    int prob2 = 0;
    int prob3 = 0;
};
