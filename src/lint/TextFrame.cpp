/*
 * Tells whether a text spills out of the frame a screen gives it, as a ready message or an empty
 * string. A frame without a height gets a single width test. One with a height is tested word by
 * word first and then by its wrapped height, and the first failure ends the check.
 */
#include "lint/TextFrame.h"

#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "lint/TextMeasure.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(value));
    return text;
}

// A run of letters the layout only breaks where it must: no space inside and no CJK character either side.
bool breaksOnlyByForce(std::string_view word) {
    for (char32_t c : engine::utf8::decode(word)) {
        if (engine::TextLayout::isCJK(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string TextFrame::overflow(TextMeasure& measure, std::string_view text) const {
    const std::string quoted = std::string(what) + " text \"" + std::string(text) + "\"";
    const std::string size = " at size " + format(fontSize);
    if (height <= 0.0f) {
        const float measured = measure.width(text, fontSize);
        return measured > width
                   ? quoted + " is " + format(measured) + " wide" + size + "; its frame leaves " + format(width)
                   : std::string();
    }
    for (size_t start = 0; start < text.size();) {
        // In "go home" the words span 0 to 2 and 3 to 7; for the last one find_first_of gives
        // npos, which min turns into the text's size.
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string_view word = text.substr(start, end - start);
        if (const float measured = measure.width(word, fontSize); measured > width && breaksOnlyByForce(word)) {
            return quoted + " breaks its word \"" + std::string(word) + "\" (" + format(measured) + " wide" + size +
                   "); its frame wraps at " + format(width);
        }
        start = end + 1;
    }
    // Reached only if no word has to be broken by force, so an overlong word is reported by name
    // and not as extra height.
    const float measured = measure.wrapped(text, fontSize, width).height;
    return measured > height
               ? quoted + " wraps to " + format(measured) + " high" + size + "; its frame leaves " + format(height)
               : std::string();
}
