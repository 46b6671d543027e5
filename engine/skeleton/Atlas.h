#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One image of a texture atlas: its file name as the atlas writes it (relative to the atlas file) and its pixel
// size (0 when the atlas leaves it out).
struct AtlasPage {
    std::string name;
    int width = 0;
    int height = 0;
    bool premultipliedAlpha = false;
};

// A packed picture inside a page. Pixel rectangle in the page with y down; width and height are the trimmed size
// in the picture's own orientation, so a region packed at 90 degrees covers height × width page pixels.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Untrimmed size, and the pixels stripped from the left and the bottom (y up).
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    // Counter-clockwise turn of the packed pixels: 0, 90, 180 or 270.
    int degrees = 0;
    int index = -1;

    int packedWidth() const { return degrees == 90 || degrees == 270 ? height : width; }
    int packedHeight() const { return degrees == 90 || degrees == 270 ? width : height; }
};

// The text atlas that goes with a skeleton: pages separated by blank lines, each a file name and its
// "key: value" lines, then its regions, each a name line and its own "key: value" lines. Reads both the older
// fixed-order region keys (xy, size, orig, offset) and the newer ones (bounds, offsets, rotate in degrees).
// Lines it does not understand are skipped, so damaged text gives fewer regions, never a failure.
class Atlas {
public:
    // Replaces the content; false (with a log line) when the text holds no page at all.
    bool parse(std::string_view text, std::string_view sourceName = {});

    const std::vector<AtlasPage>& getPages() const { return _pages; }
    const std::vector<AtlasRegion>& getRegions() const { return _regions; }
    // The first region of that name, or null.
    const AtlasRegion* findRegion(std::string_view name) const;

private:
    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
};

} // namespace engine
