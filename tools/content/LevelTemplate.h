#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Writes the map description of a level that has no hand-made one: ground with pits bridged by one-way
// platforms, coins, blocks, a trap, a bounce pad, scenery behind and in front, the level's NPC as a speech
// bubble with a "Dynamic" dialog behaviour, a check point and the finish, plus one extra layer for each of the
// level's NPCs that asks for one. The layout is drawn from a generator seeded by the level key, so a level
// keeps its map from build to build. The text uses the role characters of the planets' legend files.
class LevelTemplate {
public:
    struct Input {
        std::string key;
        std::string planet;                 // "tapir", "japandesu", "prairie" (anything else uses the tapir legend)
        std::string type;                   // "normal", "shop" or "craft"
        std::vector<std::string> npcLayers; // extra dialog layers to fill
    };

    static std::string describe(const Input& input);

private:
    class Random {
    public:
        explicit Random(uint32_t seed) : _state(seed ? seed : 1u) {}
        int below(int n) {
            _state = _state * 1664525u + 1013904223u;
            return static_cast<int>((_state >> 8) % static_cast<uint32_t>(n));
        }

    private:
        uint32_t _state;
    };
};

} // namespace content
