#pragma once

#include <string>

// An NPC the planet map considers for a level's quest marker, and the condition under which it does.
struct LevelNPCSetting {
    std::string npcId;
    std::string condition;
};
