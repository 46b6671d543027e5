#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

#include <array>
#include <string>

namespace engine {

struct AtlasRegion;

// A picture a slot can show: a rectangle of an atlas region placed in its bone's space (centred at x, y, turned
// by rotation degrees counter-clockwise, scaled). Sizes and positions are in skeleton units after the load
// scale. The corners and texture coordinates are worked out once from the region, trimming included.
class RegionAttachment {
public:
    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    using Corners = std::array<Vec2, 4>;

    RegionAttachment(std::string name, std::string path);

    const std::string& getName() const { return _name; }
    // The atlas region it shows.
    const std::string& getPath() const { return _path; }

    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float width = 32.0f, height = 32.0f;
    Color4B color;

    // Fixes the corners (bone space) and the texture coordinates from the fields above and the region; pageWidth
    // and pageHeight are the page's pixel size (0 when unknown: the coordinates then span the whole texture).
    void update(const AtlasRegion& region, int pageWidth, int pageHeight);

    int getPage() const { return _page; }
    const Corners& getCorners() const { return _corners; }
    // Texture coordinates (0..1, v down) of the corners.
    const Corners& getUVs() const { return _uvs; }

private:
    std::string _name;
    std::string _path;
    int _page = 0;
    Corners _corners{};
    Corners _uvs{};
};

} // namespace engine
