#pragma once

#include "engine/base/Size.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {
class FontAtlas;
}

// The width a text takes on one line in a font at a size, laid out by the engine's own text layout at a content
// scale factor, so a measure here is what a label of the game shows. Atlases are opened once per size.
class TextMeasure {
public:
    TextMeasure(std::string fontPath, float contentScale);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // Design units of the widest line of the UTF-8 text; a negative value when the font does not open.
    float width(std::string_view text, float fontSize);
    // Design units of the text wrapped at a width as a label with that wrap width lays it out; a negative size
    // when the font does not open.
    engine::Size wrapped(std::string_view text, float fontSize, float wrapWidth);

private:
    engine::FontAtlas* atlas(float fontSize);

    std::string _fontPath;
    float _contentScale;
    std::map<float, engine::FontAtlas*> _atlases; // one reference each; null for a size that did not open
};
