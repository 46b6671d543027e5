/*
 * Turns a code point string into placed glyph rectangles in two passes. The first walks the text,
 * records pens in atlas pixels and decides where each line ends; the second aligns the lines in
 * the box and emits a letter for each character that has a picture. The work is done in pixels
 * because the glyph metrics are: options are multiplied by the atlas's content scale on the way
 * in, and positions and sizes are divided by it on the way out.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Stands for "no break opportunity yet"; 0 could not, being a valid index.
constexpr size_t kNone = static_cast<size_t>(-1);
// Tabs advance as this many spaces.
constexpr int kTabSpaces = 4;

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Zero-width, inkless: the other C0 controls, DEL and the C1 controls.
bool isControl(char32_t c) {
    return (c < 0x20 && c != U'\t' && c != U'\n') || (c >= 0x7F && c < 0xA0);
}

struct Line {
    size_t begin = 0, end = 0; // characters drawn on the line
    int width = 0;             // pixels, up to the end of the last character that is no space
};

} // namespace

// The ranges take in kana, Hangul, full-width forms and CJK punctuation as well as ideographs, so
// a line may also break next to U+3002.
bool TextLayout::isCJK(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

TextLayoutResult TextLayout::layout(FontAtlas& atlas, const std::u32string& text, const TextLayoutOptions& options) {
    TextLayoutResult result;
    const float scale = atlas.getContentScale();
    const bool fixedWidth = options.width > 0.0f;
    // A box width wins over wrapWidth. A result of 0 turns wrapping off, which is also where a
    // negative wrapWidth ends up.
    const float wrap = (fixedWidth ? options.width : std::max(options.wrapWidth, 0.0f)) * scale;
    const size_t n = text.size();

    std::vector<int> pen(n, 0); // pen position of each character on its line, pixels
    std::vector<Line> lines;
    const int spaceAdvance = atlas.getGlyph(U' ').advance;

    size_t i = 0;
    // An empty text gives no lines at all, while "a\n" gives two: the pass after the newline
    // pushes an empty line before it stops.
    while (n > 0) {
        Line line;
        line.begin = i;
        int x = 0;
        int drawn = 0; // characters other than spaces on the line
        char32_t previous = 0;
        size_t breakEnd = kNone, breakNext = kNone;
        int breakWidth = 0;
        bool wrapped = false;
        for (; i < n; ++i) {
            const char32_t c = text[i];
            if (c == U'\n') {
                break;
            }
            pen[i] = x;
            // Takes no room and leaves previous alone, so the characters on either side still kern
            // with each other.
            if (isControl(c)) {
                continue;
            }
            if (isSpace(c)) {
                // Only the first space of a run sets the break end; later ones just move breakNext
                // on, so the whole run is skipped. Leading spaces offer no break, as nothing is
                // drawn before them.
                if (i > line.begin && drawn > 0 && !isSpace(text[i - 1])) {
                    breakEnd = i;
                    breakWidth = line.width;
                }
                if (breakEnd != kNone) {
                    breakNext = i + 1;
                }
                x += c == U'\t' ? spaceAdvance * kTabSpaces : atlas.getGlyph(c).advance;
                previous = 0;
                continue;
            }
            if (drawn > 0 && (isCJK(c) || isCJK(previous))) {
                breakEnd = breakNext = i;
                breakWidth = line.width;
            }
            const GlyphInfo& glyph = atlas.getGlyph(c);
            const int start = x + atlas.getKerning(previous, c);
            // Spaces are never tested, so they may hang past the edge. With advances of 10, a
            // space of 5 and a wrap of 40, "aa bb" reaches 45 at the last b: the line ends at
            // index 2 with width 20 and the scan resumes at 3, writing the pens of "bb" afresh.
            // Requiring drawn > 0 makes each line consume something, so the loop ends; the 0.01
            // absorbs float rounding.
            if (wrap > 0.0f && drawn > 0 && static_cast<float>(start + glyph.advance) > wrap + 0.01f) {
                if (breakEnd != kNone) {
                    line.end = breakEnd;
                    line.width = breakWidth;
                    i = breakNext;
                } else {
                    line.end = i;
                }
                wrapped = true;
                break;
            }
            pen[i] = start;
            x = start + glyph.advance;
            line.width = x;
            previous = c;
            ++drawn;
        }
        if (!wrapped) {
            line.end = i;
        }
        lines.push_back(line);
        if (!wrapped) {
            if (i >= n) {
                break;
            }
            ++i; // past the "\n"
        }
    }

    int widest = 0;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    const int lineHeight = atlas.getLineHeight();
    const float textHeight = static_cast<float>(lineHeight * static_cast<int>(lines.size()));
    const float boxWidth = fixedWidth ? options.width * scale : static_cast<float>(widest);
    const float boxHeight = options.height > 0.0f ? options.height * scale : textHeight;
    // Y grows upwards and top is the upper edge of the first line. For 40 pixels of text in a box
    // of 100, top is 100, CENTER gives 70 and BOTTOM 40.
    float top = boxHeight;
    if (options.vAlign == TextVAlignment::CENTER) {
        top = std::floor((boxHeight + textHeight) * 0.5f);
    } else if (options.vAlign == TextVAlignment::BOTTOM) {
        top = textHeight;
    }

    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        float offset = 0.0f;
        if (options.hAlign == TextHAlignment::CENTER) {
            // Negative when the line is wider than the box, which then overflows on both sides.
            offset = std::floor((boxWidth - static_cast<float>(line.width)) * 0.5f);
        } else if (options.hAlign == TextHAlignment::RIGHT) {
            offset = std::floor(boxWidth - static_cast<float>(line.width));
        }
        const float baseline = top - static_cast<float>(atlas.getAscent() + lineHeight * static_cast<int>(k));
        for (size_t j = line.begin; j < line.end; ++j) {
            const char32_t c = text[j];
            if (isSpace(c) || isControl(c)) {
                continue;
            }
            const GlyphInfo& glyph = atlas.getGlyph(c);
            // No picture in the atlas; the advance was already counted, so the gap stays.
            if (glyph.page < 0) {
                continue;
            }
            LaidOutLetter letter;
            letter.index = j;
            letter.page = glyph.page;
            letter.rectInPixels = glyph.rectInPixels;
            letter.origin = Vec2{(offset + static_cast<float>(pen[j] + glyph.minX)) / scale,
                                 (baseline + static_cast<float>(glyph.minY)) / scale};
            letter.size = Size{glyph.rectInPixels.size.width / scale, glyph.rectInPixels.size.height / scale};
            result.letters.push_back(letter);
        }
    }
    result.lineCount = static_cast<int>(lines.size());
    // Sizes given by the caller are returned as they came, without a rounding trip through pixels.
    result.contentSize =
        Size{fixedWidth ? options.width : boxWidth / scale, options.height > 0.0f ? options.height : boxHeight / scale};
    return result;
}

} // namespace engine
