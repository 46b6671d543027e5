#include "engine/skeleton/RegionAttachment.h"

#include "engine/skeleton/Atlas.h"

#include <cmath>
#include <numbers>

namespace engine {

RegionAttachment::RegionAttachment(std::string name, std::string path)
    : _name(std::move(name)), _path(std::move(path)) {}

void RegionAttachment::update(const AtlasRegion& region, int pageWidth, int pageHeight) {
    // Trimmed pixels shrink the quad inside the untrimmed width × height and shift it by the stripped margins.
    float left = -width / 2.0f, bottom = -height / 2.0f, right = width / 2.0f, top = height / 2.0f;
    if (region.originalWidth > 0 && region.originalHeight > 0) {
        const float sx = width / static_cast<float>(region.originalWidth);
        const float sy = height / static_cast<float>(region.originalHeight);
        left += static_cast<float>(region.offsetX) * sx;
        bottom += static_cast<float>(region.offsetY) * sy;
        right = left + static_cast<float>(region.width) * sx;
        top = bottom + static_cast<float>(region.height) * sy;
    }
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const auto place = [&](float px, float py) {
        px *= scaleX;
        py *= scaleY;
        return Vec2{c * px - s * py + x, s * px + c * py + y};
    };
    _corners = {place(left, bottom), place(right, bottom), place(left, top), place(right, top)};

    float u1 = 0.0f, v1 = 0.0f, u2 = 1.0f, v2 = 1.0f;
    if (pageWidth > 0 && pageHeight > 0) {
        const float w = static_cast<float>(pageWidth), h = static_cast<float>(pageHeight);
        u1 = static_cast<float>(region.x) / w;
        v1 = static_cast<float>(region.y) / h;
        u2 = static_cast<float>(region.x + region.packedWidth()) / w;
        v2 = static_cast<float>(region.y + region.packedHeight()) / h;
    }
    // Page-rectangle corners counter-clockwise from the bottom-left; a picture packed turned by k quarter turns
    // counter-clockwise has its own corner i at page corner i + k.
    const Vec2 page[4] = {{u1, v2}, {u2, v2}, {u2, v1}, {u1, v1}};
    const int turn = ((region.degrees / 90) % 4 + 4) % 4;
    const auto at = [&](int corner) { return page[(corner + turn) % 4]; };
    _uvs = {at(0), at(1), at(3), at(2)};
    _page = region.page;
}

} // namespace engine
