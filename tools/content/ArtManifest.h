#pragma once

#include "ArtSpec.h"
#include "Report.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace content {

// Where frames named by the data tables go when no manifest line draws them: their size, style and the sheets
// they are spread over (in turn, by sorted name).
struct TableRule {
    std::string category;
    float width = 40;
    float height = 40;
    std::string style = "box";
    std::vector<std::string> sheets;
};

// Reads the art manifests. A line is "<name> <width>x<height> [style] [#rrggbb] [label=\"text\"]" (design
// units; the label is a caption the picture always shows); "sheet <path>" starts the frames of a sprite sheet (path
// without extension), "pictures" ends it, and lines outside a sheet are picture files. "tables <category>
// <width>x<height> <style> <sheet>..." says where frames named only by the data tables go. A name may hold one range
// "{00..12}", which expands to one frame per number with the width of the first number's digits. '#' starts a comment.
class ArtManifest {
public:
    void load(const std::string& file, const std::string& displayName, Report& report);

    // Expands "lock_{00..10}.png"; a name without a range comes back alone.
    static std::vector<std::string> expand(const std::string& pattern);
    // The name without its folder and extension.
    static std::string defaultLabel(const std::string& name);

    const std::vector<std::string>& sheets() const { return _sheets; }
    const std::vector<ArtSpec>& frames() const { return _frames; }
    const std::vector<ArtSpec>& pictures() const { return _pictures; }
    const std::map<std::string, TableRule>& rules() const { return _rules; }

private:
    std::vector<std::string> _sheets;
    std::vector<ArtSpec> _frames;
    std::vector<ArtSpec> _pictures;
    std::map<std::string, TableRule> _rules;
};

// Splits a manifest line into words; a double-quoted part (also after "key=") is one word without its quotes,
// and '#' outside quotes starts a comment unless it begins a colour word.
std::vector<std::string> splitManifestLine(const std::string& line);
// "40x40" or "12.5x30"; false unless both numbers are positive.
bool parseSize(const std::string& text, float& width, float& height);

} // namespace content
