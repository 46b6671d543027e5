#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

#include <string_view>

namespace engine {

// Reads Apple XML property lists into Values: dict becomes ValueMap, array ValueVector, string and date their
// text, integer an int (a double when it does not fit), real a double, true/false a bool, and data the decoded
// bytes held in a string. Content is untrusted: input that is not a plist yields an empty Value and a log line,
// and a bad entry inside an otherwise sound document is skipped (or read as zero) with a log line.
class PlistReader {
public:
    // Nesting deeper than this many levels is treated as malformed, which keeps recursion bounded on hostile input.
    static constexpr int kMaxDepth = 256;

    // The file is found through FileUtils' search paths.
    static Value readFile(std::string_view filename);
    static Value readString(std::string_view text, std::string_view sourceName = "plist text");

    // The root dictionary, or an empty map when the document is malformed or its root is not a dictionary.
    static ValueMap readMapFromFile(std::string_view filename);
    static ValueMap readMapFromString(std::string_view text, std::string_view sourceName = "plist text");

    // Point and size text "{x,y}" and rect text "{{x,y},{w,h}}", as plists carry geometry; spaces anywhere are
    // ignored. False, with the result left at zero, unless the text holds exactly 2 (or 4) finite numbers.
    static bool parsePoint(std::string_view text, Vec2& out);
    static bool parseSize(std::string_view text, Size& out);
    static bool parseRect(std::string_view text, Rect& out);
};

} // namespace engine
