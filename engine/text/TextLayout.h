#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FontAtlas;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// How a text is fitted: a box of width x height design units (0 means "as large as the text" on that axis) and
// a wrap width that applies only when the box has no width of its own.
struct TextLayoutOptions {
    float width = 0.0f;
    float height = 0.0f;
    float wrapWidth = 0.0f;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

// One character that leaves ink, where the label draws it.
struct LaidOutLetter {
    size_t index = 0;  // code point index in the text
    int page = 0;      // atlas page
    Rect rectInPixels; // in the page, top-left origin
    Vec2 origin;       // bottom-left of the ink box, design units, origin at the label's bottom-left
    Size size;         // design units
};

struct TextLayoutResult {
    std::vector<LaidOutLetter> letters;
    Size contentSize;
    int lineCount = 0;
};

// Breaks a text into lines and places its glyphs. Lines end at "\n" and, with a wrap width, before the character
// that would cross it: at the last break opportunity of the line, which is a run of spaces (dropped at the break)
// or the boundary on either side of a CJK character, else before that character; a line always keeps at least one
// character. Pens advance by whole pixels of the atlas, and alignment offsets are whole pixels too, so glyphs sit
// on texel boundaries at the content scale they were rasterised for.
class TextLayout {
public:
    static TextLayoutResult layout(FontAtlas& atlas, const std::u32string& text, const TextLayoutOptions& options);

    // Characters that allow a line break on either side.
    static bool isCJK(char32_t c);
};

} // namespace engine
