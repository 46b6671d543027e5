#pragma once

#include "ArtDrawers.h"
#include "ArtSpec.h"
#include "LabelRenderer.h"

#include <string>
#include <vector>

namespace content {

// Paints one piece of the pack's art with cairo: the drawer for its kind (chosen by its style and the words of
// its name) in the manifest's colour or one its name asks for, then its caption. A debug pack also writes the
// picture's name on it and marks the frames of a numbered sequence with a dot that steps along the bottom edge.
class ArtPainter {
public:
    ArtPainter(LabelRenderer& labels, bool debugNames) : _labels(labels), _debugNames(debugNames) {}

    Image paint(const ArtSpec& spec);
    static bool knownStyle(const std::string& style);
    static const std::vector<std::string>& styles();
    // A style for art that only the tables name, guessed from words of its name and note.
    static std::string styleFor(const std::string& name, const std::string& note);
    // A colour that a word of the name asks for ("coin-g-" is gold, "-red" red); false for none.
    static bool colourFor(const std::string& name, Rgba& colour);

private:
    static ArtDrawer drawerFor(const ArtSpec& spec);
    void debugName(Image& image, const ArtSpec& spec, Rgba base);

    LabelRenderer& _labels;
    bool _debugNames;
};

} // namespace content
