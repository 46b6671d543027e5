#pragma once

#include "engine/base/Rect.h"

namespace engine {

class Texture2D;

// Where a sprite's pixels sit in its texture, and the texture coordinates of any point of the sprite. The rect
// is in texture pixels, top-left origin (y down), with the sprite's unrotated size; a rotated region is stored
// turned 90 degrees clockwise, covering rect.height x rect.width pixels. Sprite points are in design units with
// a bottom-left origin, scale is texture pixels per design unit.
struct TextureRegion {
    Rect rectInPixels;
    bool rotated = false;
    float scale = 1.0f;
    float textureWidth = 1.0f;
    float textureHeight = 1.0f;

    TextureRegion() = default;
    TextureRegion(const Texture2D* texture, const Rect& pixels, bool isRotated);

    // Texture coordinates (0..1, v down) of the sprite point (x, y).
    void uv(float x, float y, float& u, float& v) const {
        float px, py;
        if (rotated) {
            // Bottom-left lands on the region's top-left, top-left on its top-right.
            px = rectInPixels.origin.x + y * scale;
            py = rectInPixels.origin.y + x * scale;
        } else {
            px = rectInPixels.origin.x + x * scale;
            py = rectInPixels.origin.y + rectInPixels.size.height - y * scale;
        }
        u = px / textureWidth;
        v = py / textureHeight;
    }
};

} // namespace engine
