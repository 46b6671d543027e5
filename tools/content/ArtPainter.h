#pragma once

#include "ArtSpec.h"
#include "LabelRenderer.h"

#include <string>
#include <vector>

namespace content {

// Paints one piece of placeholder art: a flat shape in the manifest's colour chosen by its style, with the label
// drawn small on it. Frames of a numbered sequence get a marker that steps along the bottom edge, so a running
// animation is visible. Styles without a label (particle sprites) stay plain.
class ArtPainter {
public:
    explicit ArtPainter(LabelRenderer& labels) : _labels(labels) {}

    Image paint(const ArtSpec& spec);
    static bool knownStyle(const std::string& style);
    static const std::vector<std::string>& styles();
    // A style for art that only the tables name, guessed from words of its name and note.
    static std::string styleFor(const std::string& name, const std::string& note);
    // A colour that a word of the name asks for ("coin-g-" is gold, "-red" red); false for none.
    static bool colourFor(const std::string& name, Rgba& colour);

private:
    void label(Image& image, const ArtSpec& spec, Rgba background, int x, int y, int w, int h);

    LabelRenderer& _labels;
};

} // namespace content
