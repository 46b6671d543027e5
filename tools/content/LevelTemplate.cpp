/*
 * Builds a level's map text by drawing characters into equal-sized grids, one for each layer, and
 * then writing them out as framed rows followed by object lines. The pit positions are drawn
 * first, and the planks, obstacles and scenery are placed around them. One random generator runs
 * through the whole layout, so adding, removing or moving a draw changes what comes after it for
 * the same key. Grid rows count down from the top, while the object lines count up from the
 * bottom.
 */
#include "LevelTemplate.h"

#include "Palette.h"

#include <algorithm>

namespace content {

namespace {

constexpr int kHeight = 12;
constexpr int kGroundTop = 10; // grid row of the ground's top, counted from the top
constexpr int kNormalWidth = 140;
constexpr int kShopWidth = 64;

using Grid = std::vector<std::string>;

Grid emptyGrid(int width) {
    return Grid(kHeight, std::string(static_cast<size_t>(width), '.'));
}

// Cells outside the grid are dropped silently, so callers may place pieces near an edge without
// checking. The width is taken from the first row, which relies on all rows being equally long.
void put(Grid& g, int col, int row, char c) {
    if (row >= 0 && row < kHeight && col >= 0 && col < static_cast<int>(g[0].size())) {
        g[static_cast<size_t>(row)][static_cast<size_t>(col)] = c;
    }
}

std::string gridText(const Grid& g) {
    std::string out;
    for (const std::string& row : g) {
        out += "|" + row + "|\n";
    }
    return out;
}

// The tile the layer shows for an NPC's extra layer.
char layerPiece(const std::string& layer, const std::string& planet) {
    if (layer.find("telescope") != std::string::npos) {
        return 'Y';
    }
    if (layer.find("lantern") != std::string::npos) {
        return planet == "japandesu" ? 'l' : 's';
    }
    return planet == "prairie" ? 'F' : 'b';
}

} // namespace

std::string LevelTemplate::describe(const Input& in) {
    Random rnd(Palette::hash(in.key));
    // Unknown planets become "tapir" here, so the legend name, the property lines and the layer
    // pieces below agree on one planet.
    const std::string planet = in.planet == "japandesu" || in.planet == "prairie" ? in.planet : "tapir";
    const bool shop = in.type == "shop" || in.type == "craft";
    const int width = shop ? kShopWidth : kNormalWidth;

    Grid ground = emptyGrid(width);
    Grid objects = emptyGrid(width);
    Grid scenery = emptyGrid(width);
    Grid front = emptyGrid(width);
    for (int c = 0; c < width; ++c) {
        put(ground, c, kGroundTop, '=');
        put(ground, c, kGroundTop + 1, '%');
    }
    std::vector<int> pits;
    if (!shop) {
        // Positions start 20 to 25 columns apart. With width 140 the last possible pit start is
        // column 123, which leaves solid ground before the finish point at 136.
        for (int c = 22; c < width - 16; c += 20 + rnd.below(6)) {
            pits.push_back(c);
        }
    }
    for (size_t i = 0; i < pits.size(); ++i) {
        const int at = pits[i];
        // A pit is 2 or 3 columns wide. At column 22 with width 2 it clears columns 22 and 23,
        // puts edges at 21 and 24, and spans all four with the plank.
        const int pitWidth = 2 + rnd.below(2);
        for (int c = at; c < at + pitWidth; ++c) {
            put(ground, c, kGroundTop, '.');
            put(ground, c, kGroundTop + 1, '.');
        }
        put(ground, at - 1, kGroundTop, ']');
        put(ground, at + pitWidth, kGroundTop, '[');
        // A one-way plank above the pit with a line of coins over it.
        for (int c = at - 1; c < at + pitWidth + 1; ++c) {
            put(objects, c, 7, '-');
            put(objects, c, 6, i % 3 == 2 ? 'O' : 'o');
        }
        // Between pits: a block to jump, a trap, or a bounce pad next to a tall block.
        const int between = at + pitWidth + 5 + rnd.below(4);
        switch (i % 3) {
        case 0:
            put(objects, between, kGroundTop - 1, 'X');
            put(objects, between + 1, kGroundTop - 1, 'X');
            put(objects, between + 1, kGroundTop - 2, 'X');
            put(objects, between + 1, kGroundTop - 3, '@');
            break;
        case 1:
            put(objects, between, kGroundTop - 1, '^');
            break;
        default:
            put(objects, between, kGroundTop - 1, 'S');
            for (int r = 1; r <= 3; ++r) {
                put(objects, between + 2, kGroundTop - r, 'X');
            }
            put(objects, between + 2, kGroundTop - 5, '*');
            break;
        }
    }
    // Scenery behind (kind-0 layer) and a few pieces in front of the cat.
    for (int c = 3; c < width - 6; c += 7 + rnd.below(6)) {
        // Keeps scenery two columns clear of the widest pit's edges: for a pit at 22, columns 19
        // to 27 stay empty. The piece is drawn only when the spot is free, so the pits also affect
        // the later draws.
        const bool inPit = std::any_of(pits.begin(), pits.end(), [c](int p) { return c >= p - 3 && c <= p + 5; });
        if (!inPit) {
            const char pieces[] = {'T', 'b', 'f', 'H'};
            put(scenery, c, kGroundTop - 1, pieces[rnd.below(4)]);
        }
    }
    for (int c = 15; c < width - 8; c += 31) {
        put(front, c, kGroundTop - 1, 'b');
    }
    put(scenery, 6, 2, 'c');
    put(scenery, width / 2 + 5, 1, 'c');

    // The NPC's speech bubble, floating a little above the ground near the start.
    const int bubbleCol = shop ? 12 : 14;
    put(objects, bubbleCol, kGroundTop - 3, 'B');
    put(scenery, bubbleCol - 2, kGroundTop - 1, 's');

    std::string out = "# Generated for " + in.key + " (no hand-made description).\n";
    out += "include legend-" + planet + ".txt\n";
    out += "property speed float 1\n";
    if (planet == "tapir") {
        out += "property bird bool true\n";
    } else if (planet == "japandesu") {
        out += "property sakura bool true\n";
    }
    out += "layer default\n" + gridText(ground) + "layer object2\n" + gridText(scenery);
    out += "layer object\n" + gridText(objects) + "layer front\n" + gridText(front);
    // Extra layers are spread 8 columns apart so their pieces do not share a spot.
    int layerCol = shop ? 30 : 40;
    for (const std::string& layer : in.npcLayers) {
        Grid extra = emptyGrid(width);
        put(extra, layerCol, kGroundTop - 1, layerPiece(layer, planet));
        put(extra, layerCol + 3, kGroundTop - 3, 'O');
        out += "layer " + layer + "\n" + gridText(extra);
        layerCol += 8;
    }
    // Turns the grid row into a row counted from the bottom: 12 - 1 - (10 - 3) gives 4, matching
    // the 'B' placed in the objects grid.
    const int bubbleRow = kHeight - 1 - (kGroundTop - 3);
    out += "object start_point 2 2 1 2\n";
    out +=
        "object npc " + std::to_string(bubbleCol) + " " + std::to_string(bubbleRow) +
        " 1 1 KBID=600 BID=3 TYPE=Dynamic NPCID=\"\" KEY=\"\" FORCE_ONCE=false NO_CLOSE=" + (shop ? "true" : "false") +
        "\n";
    if (!shop) {
        out += "object check_point " + std::to_string(width / 2) + " 2 1 6 BID=4\n";
    }
    out += "object finish_point " + std::to_string(width - 4) + " 2 2 8\n";
    return out;
}

} // namespace content
