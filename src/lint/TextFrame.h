#pragma once

#include <string>
#include <string_view>

class TextMeasure;

namespace text_frame {
// A nine-slice frame's rim, each side: a text reaching under it reads as spilling out of the frame.
constexpr float kRim = 5.0f;
} // namespace text_frame

// A text a screen shows inside a frame. Without a height it stays on one line, no wider than the room the frame
// leaves it; with one the label wraps it at the width, and its lines must stay inside that height without a word
// broken across two of them.
struct TextFrame {
    const char* what;
    float width;
    float fontSize;
    float height = 0.0f;

    // How the text overflows the frame; empty when it fits.
    std::string overflow(TextMeasure& measure, std::string_view text) const;
};
