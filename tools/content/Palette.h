#pragma once

#include "Image.h"

#include <string_view>

namespace content {

// Colours for art that are stable per name: a name's hash picks a hue on the golden-angle wheel,
// so neighbouring names differ clearly, while the frames of one animation ("bird-1" ... "bird-5") share their
// colour (their drawings move instead).
class Palette {
public:
    static uint32_t hash(std::string_view text);
    // The name without a trailing frame number, so every frame of a numbered sequence gets the same base colour.
    static Rgba forName(std::string_view name);
    static Rgba fromHsv(float hue, float saturation, float value);
    // Dark text on light colours, white text on dark ones.
    static Rgba textOn(Rgba background);
    // "#rrggbb" or "#rrggbbaa"; false when the text is not such a colour.
    static bool parse(std::string_view text, Rgba& out);
};

} // namespace content
