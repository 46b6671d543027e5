#include "level/SceneryCover.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace Koboru {

namespace {

// Linear filtering reads one texel beyond a cut.
constexpr int kSpareTexels = 1;

uint8_t alphaAt(const uint8_t* rgba, int width, int x, int y) {
    return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
}

bool rowHas(const uint8_t* rgba, int width, int y, bool (*test)(uint8_t)) {
    for (int x = 0; x < width; ++x) {
        if (test(alphaAt(rgba, width, x, y))) {
            return true;
        }
    }
    return false;
}

} // namespace

SceneryCover::PictureRows SceneryCover::measure(const uint8_t* rgba, int width, int height) {
    // Without pixels: the whole picture, covering nothing.
    PictureRows rows;
    rows.height = std::max(0, height);
    rows.visibleBottom = rows.height;
    rows.opaqueTop = rows.height;
    if (!rgba || width <= 0 || height <= 0) {
        return rows;
    }
    const auto visible = [](uint8_t a) { return a != 0; };
    const auto notOpaque = [](uint8_t a) { return a != 255; };
    int top = 0;
    while (top < height && !rowHas(rgba, width, top, visible)) {
        ++top;
    }
    int bottom = height;
    while (bottom > top && !rowHas(rgba, width, bottom - 1, visible)) {
        --bottom;
    }
    int opaque = height;
    while (opaque > 0 && !rowHas(rgba, width, opaque - 1, notOpaque)) {
        --opaque;
    }
    rows.visibleTop = top;
    rows.visibleBottom = bottom;
    rows.opaqueTop = opaque;
    return rows;
}

std::vector<SceneryCover::Drawn> SceneryCover::drawnRows(const std::vector<Row>& nearestFirst) {
    std::vector<Drawn> drawn;
    // Design units from the bottom of the view hidden by the nearer rows so far.
    float covered = 0.0f;
    for (const Row& row : nearestFirst) {
        const PictureRows& p = row.rows;
        const float scale = row.pixelsPerUnit > 0.0f ? row.pixelsPerUnit : 1.0f;
        Drawn d;
        d.first = std::clamp(p.visibleTop - kSpareTexels, 0, p.height);
        d.last = std::clamp(p.visibleBottom + kSpareTexels, d.first, p.height);
        // The picture's rows wholly inside the covered height, a spare texel aside, are left out.
        const int hiddenFrom =
            static_cast<int>(std::ceil(static_cast<float>(p.height) - covered * scale)) + kSpareTexels;
        d.last = std::clamp(std::min(d.last, hiddenFrom), d.first, p.height);
        if (d.last == d.first) {
            // Never empty: one row that is transparent or covered.
            d.first = std::max(0, std::min(d.first, p.height - 1));
            d.last = std::min(p.height, d.first + 1);
        }
        drawn.push_back(d);
        if (row.spansView && p.opaqueTop < p.height) {
            covered = std::max(covered, static_cast<float>(p.height - p.opaqueTop - kSpareTexels) / scale);
        }
    }
    return drawn;
}

SceneryCover::Row SceneryCover::rowOf(const engine::Texture2D& texture) {
    Row row;
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    const size_t bytes = static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4;
    const auto& pixels = texture.getPixels();
    if (bytes > 0 && pixels.size() >= bytes) {
        row.rows = measure(pixels.data(), w, h);
    } else {
        // A file's texture keeps no memory copy once GL holds it (a level loaded again): read the file.
        engine::Image image;
        const bool read = !texture.getSourceFile().empty() &&
                          engine::TextureCache::decodeTextureFile(texture.getSourceFile(), image) &&
                          image.getWidth() == w && image.getHeight() == h && image.getData().size() >= bytes;
        row.rows = measure(read ? image.getData().data() : nullptr, w, h);
    }
    row.pixelsPerUnit = texture.getContentScale() > 0.0f ? texture.getContentScale() : 1.0f;
    return row;
}

engine::SpriteFrame* SceneryCover::frameOf(engine::Texture2D* texture, const Drawn& drawn) {
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    const float first = static_cast<float>(drawn.first), last = static_cast<float>(drawn.last);
    // The offset is the band's centre less the picture's, y up.
    return engine::SpriteFrame::createWithTextureInPixels(texture, engine::Rect{0.0f, first, w, last - first}, false,
                                                          engine::Vec2{0.0f, (h - first - last) * 0.5f},
                                                          engine::Size{w, h});
}

} // namespace Koboru
